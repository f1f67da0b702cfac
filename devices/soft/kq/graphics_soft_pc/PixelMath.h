#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kq::graphics_soft_pc {

// Pixels and texels are packed 32-bit words 0xAARRGGBB (blue first in
// memory). Every colour operation works on 8-bit channels with the exact
// rounding below, so each fast path can reproduce the general one bit for bit.

constexpr uint32_t alpha_mask = 0xFF000000u;

// round(a * b / 255) for a, b in 0 ... 255.
inline uint32_t mul255(uint32_t a, uint32_t b)
{
    const uint32_t x = a * b + 128;
    return (x + (x >> 8)) >> 8;
}

inline uint32_t channel(uint32_t pixel, uint32_t shift)
{
    return (pixel >> shift) & 0xFF;
}

inline uint32_t alpha_of(uint32_t pixel)
{
    return pixel >> 24;
}

inline uint32_t pack(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha)
{
    return (alpha << 24) | (red << 16) | (green << 8) | blue;
}

// Channel-wise helpers on packed words.
inline uint32_t multiply_pixels(uint32_t a, uint32_t b)
{
    uint32_t result = 0;
    for (uint32_t shift = 0; shift < 32; shift += 8) {
        result |= mul255(channel(a, shift), channel(b, shift)) << shift;
    }
    return result;
}

inline uint32_t add_pixels(uint32_t a, uint32_t b)
{
    uint32_t result = 0;
    for (uint32_t shift = 0; shift < 32; shift += 8) {
        result |= std::min(255u, channel(a, shift) + channel(b, shift)) << shift;
    }
    return result;
}

// A colour component (nominally 0 ... 1) as a byte: clamped, rounded; NaN is 0.
inline uint32_t to_byte(float value)
{
    if (!(value > 0.0f)) {
        return 0;
    }
    if (value >= 1.0f) {
        return 255;
    }
    return uint32_t(value * 255.0f + 0.5f);
}

inline uint32_t pack_floats(float red, float green, float blue, float alpha)
{
    return pack(to_byte(red), to_byte(green), to_byte(blue), to_byte(alpha));
}

// Floor division and ceiling division of integers, for any signs (b > 0).
inline int64_t floor_div(int64_t a, int64_t b)
{
    const int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

inline int64_t ceil_div(int64_t a, int64_t b)
{
    const int64_t q = a / b;
    return (a % b != 0 && a > 0) ? q + 1 : q;
}

} // namespace kq::graphics_soft_pc
