#pragma once

#include <boost/serialization/nvp.hpp>

namespace kq::mathematics {

// A width and a height.
template <class T>
class Dimensions2
{
public:
    Dimensions2()
        : width(0), height(0)
    {
    }

    Dimensions2(T width_value, T height_value)
        : width(width_value), height(height_value)
    {
    }

    T width;
    T height;

private:
    friend class boost::serialization::access;

    // Archived exactly like a Vector2: files written as either read as either.
    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& boost::serialization::make_nvp("x", width);
        archive& boost::serialization::make_nvp("y", height);
    }
};

} // namespace kq::mathematics
