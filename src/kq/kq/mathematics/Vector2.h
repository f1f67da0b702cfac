#pragma once

#include <cstdint>

#include <boost/serialization/nvp.hpp>

namespace kq::mathematics {

// What a component is stored as. The integer vector is archived as 32 bits,
// and `long` is wider than that on 64-bit Linux.
template <class T>
struct Vector2Component
{
    using type = T;
};

template <>
struct Vector2Component<long>
{
    using type = int32_t;
};

// A two-component position or offset, over integers (`long`) or floats.
template <class T>
class Vector2
{
public:
    using value_type = typename Vector2Component<T>::type;

    Vector2()
        : x(0), y(0)
    {
    }

    Vector2(value_type x_value, value_type y_value)
        : x(x_value), y(y_value)
    {
    }

    value_type x;
    value_type y;

private:
    friend class boost::serialization::access;

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& boost::serialization::make_nvp("x", x);
        archive& boost::serialization::make_nvp("y", y);
    }
};

inline Vector2<float> operator*(const Vector2<float>& v, float factor)
{
    return Vector2<float>(v.x * factor, v.y * factor);
}

} // namespace kq::mathematics
