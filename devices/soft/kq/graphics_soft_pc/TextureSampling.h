#pragma once

#include <cstdint>

#include "kq/graphics_soft_pc/PixelMath.h"
#include "kq/graphics_soft_pc/SamplerSettings.h"
#include "kq/graphics_soft_pc/TexelBuffer.h"

namespace kq::graphics_soft_pc {

// Texel coordinates are fixed point with this many fraction bits, in texels
// (a pixel centre maps to texel centre k + 0.5 on a 1:1 draw).
constexpr int32_t texel_fraction_bits = 24;
constexpr int64_t texel_one = int64_t(1) << texel_fraction_bits;

// The texel index an address mode makes of any index; false for a texel of
// the border (address_border outside the texture).
inline bool address(int64_t index, uint32_t size, int32_t mode, uint32_t& result)
{
    const int64_t n = size;
    switch (mode) {
    case graphics::ssv_address_clamp:
        result = uint32_t(index < 0 ? 0 : (index >= n ? n - 1 : index));
        return true;
    case graphics::ssv_address_border:
        result = uint32_t(index);
        return index >= 0 && index < n;
    case graphics::ssv_address_mirror: {
        int64_t m = index % (2 * n);
        if (m < 0) {
            m += 2 * n;
        }
        result = uint32_t(m < n ? m : 2 * n - 1 - m);
        return true;
    }
    default: {
        int64_t m = index % n;
        if (m < 0) {
            m += n;
        }
        result = uint32_t(m);
        return true;
    }
    }
}

inline uint32_t fetch(const TexelBuffer& texels, const SamplerSettings& sampler, int64_t x, int64_t y)
{
    uint32_t column = 0;
    uint32_t row = 0;
    const bool inside_u = address(x, texels.width(), sampler.m_address_u, column);
    const bool inside_v = address(y, texels.height(), sampler.m_address_v, row);
    if (!inside_u || !inside_v) {
        return sampler.m_border_color;
    }
    return texels.row(row)[column];
}

// Bilinear weights are 8-bit (0 ... 255 of 256), rounded to the nearest.
inline int64_t bilinear_origin(int64_t coordinate)
{
    return coordinate - texel_one / 2 + (texel_one >> 9);
}

inline uint32_t bilinear_weight(int64_t origin)
{
    return uint32_t(origin >> (texel_fraction_bits - 8)) & 0xFF;
}

// Mixes two texels channel by channel, weight w (of 256) of the second, rounded.
inline uint32_t linear_mix(uint32_t first, uint32_t second, uint32_t w)
{
    // Two channels at a time in 16-bit slots: no sum reaches 65536.
    constexpr uint32_t mask = 0x00FF00FFu;
    const uint32_t even = ((first & mask) * (256 - w) + (second & mask) * w + 0x00800080u) >> 8;
    const uint32_t odd = (((first >> 8) & mask) * (256 - w) + ((second >> 8) & mask) * w + 0x00800080u) >> 8;
    return (even & mask) | ((odd & mask) << 8);
}

// Mixes four texels: first down (weight wy of the lower row), then across
// (weight wx of the right column), rounding each step.
inline uint32_t bilinear_mix(uint32_t t00, uint32_t t10, uint32_t t01, uint32_t t11, uint32_t wx, uint32_t wy)
{
    return linear_mix(linear_mix(t00, t01, wy), linear_mix(t10, t11, wy), wx);
}

// The texel at fixed-point texel coordinates (s, t).
inline uint32_t sample(const TexelBuffer& texels, const SamplerSettings& sampler, bool linear, int64_t s, int64_t t)
{
    if (texels.empty()) {
        return 0;
    }
    if (!linear) {
        return fetch(texels, sampler, s >> texel_fraction_bits, t >> texel_fraction_bits);
    }
    const int64_t os = bilinear_origin(s);
    const int64_t ot = bilinear_origin(t);
    const int64_t x = os >> texel_fraction_bits;
    const int64_t y = ot >> texel_fraction_bits;
    return bilinear_mix(fetch(texels, sampler, x, y), fetch(texels, sampler, x + 1, y),
                        fetch(texels, sampler, x, y + 1), fetch(texels, sampler, x + 1, y + 1),
                        bilinear_weight(os), bilinear_weight(ot));
}

} // namespace kq::graphics_soft_pc
