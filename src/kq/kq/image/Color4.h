#pragma once

#include <boost/serialization/nvp.hpp>

namespace kq::image {

// A colour of four components, nominally 0 ... 1 and never clamped here.
// Memory order is blue, green, red, alpha (the packed order of the
// pixel formats); archives and the constructor use red, green, blue, alpha.
template <class T>
class Color4
{
public:
    Color4()
        : b(0), g(0), r(0), a(0)
    {
    }

    Color4(T red, T green, T blue, T alpha)
        : b(blue), g(green), r(red), a(alpha)
    {
    }

    static Color4 add(const Color4& left, const Color4& right)
    {
        return Color4(left.r + right.r, left.g + right.g, left.b + right.b, left.a + right.a);
    }

    static Color4 multiply(const Color4& left, const Color4& right)
    {
        return Color4(left.r * right.r, left.g * right.g, left.b * right.b, left.a * right.a);
    }

    T b;
    T g;
    T r;
    T a;

private:
    friend class boost::serialization::access;

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& boost::serialization::make_nvp("r", r);
        archive& boost::serialization::make_nvp("g", g);
        archive& boost::serialization::make_nvp("b", b);
        archive& boost::serialization::make_nvp("a", a);
    }
};

} // namespace kq::image
