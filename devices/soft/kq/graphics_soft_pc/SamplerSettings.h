#pragma once

#include <cstdint>

#include "kq/graphics/StateCodes.h"

namespace kq::graphics_soft_pc {

// How one sampler reads its texture (the sampler states it uses).
struct SamplerSettings
{
    int32_t m_address_u = graphics::ssv_address_wrap;
    int32_t m_address_v = graphics::ssv_address_wrap;
    int32_t m_mag_filter = graphics::ssv_filter_point;
    int32_t m_min_filter = graphics::ssv_filter_point;
    uint32_t m_border_color = 0; // packed 0xAARRGGBB

    // Bilinear or nearest, for a minifying or a magnifying draw.
    bool linear(bool minifying) const
    {
        const int32_t filter = minifying ? m_min_filter : m_mag_filter;
        return filter == graphics::ssv_filter_linear || filter == graphics::ssv_filter_anisotropic;
    }
};

} // namespace kq::graphics_soft_pc
