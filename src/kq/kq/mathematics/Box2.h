/*
 * A rectangle held as two corner vectors, archived as min then max.
 */
#pragma once

#include <boost/serialization/nvp.hpp>

#include "kq/mathematics/Vector2.h"

namespace kq::mathematics {

// A rectangle given by its minimum and maximum corners.
template <class T>
class Box2
{
public:
    // Both corners keep Vector2's zero default, a box at the origin.
    Box2() = default;

    // Corners are stored as given; nothing orders or checks them.
    Box2(const Vector2<T>& min_corner, const Vector2<T>& max_corner)
        : min(min_corner), max(max_corner)
    {
    }

    Vector2<T> min;
    Vector2<T> max;

private:
    friend class boost::serialization::access;

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& boost::serialization::make_nvp("min", min);
        archive& boost::serialization::make_nvp("max", max);
    }
};

} // namespace kq::mathematics
