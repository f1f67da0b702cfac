/*
 * A plain three-component vector, archived as x, y and z in that order.
 */
#pragma once

#include <boost/serialization/nvp.hpp>

namespace kq::mathematics {

// A three-component vector: the sound code's positions, velocities and orientations.
template <class T>
class Vector3
{
public:
    Vector3()
        : x(0), y(0), z(0)
    {
    }

    Vector3(T x_value, T y_value, T z_value)
        : x(x_value), y(y_value), z(z_value)
    {
    }

    T x;
    T y;
    T z;

private:
    friend class boost::serialization::access;

    // The nvp names and their order are the archive form, so renaming or reordering them stops
    // existing files from reading.
    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& boost::serialization::make_nvp("x", x);
        archive& boost::serialization::make_nvp("y", y);
        archive& boost::serialization::make_nvp("z", z);
    }
};

} // namespace kq::mathematics
