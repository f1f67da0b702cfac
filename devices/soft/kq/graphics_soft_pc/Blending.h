#pragma once

#include <cstdint>

#include "kq/graphics_soft_pc/BlendSettings.h"
#include "kq/graphics_soft_pc/PixelMath.h"

namespace kq::graphics_soft_pc {

// A blend factor of the table as four channels; the back buffer's alpha reads as 255.
inline uint32_t blend_factor(int32_t factor, uint32_t source, uint32_t destination, uint32_t fallback)
{
    switch (factor) {
    case graphics::rsv_blend_zero:
        return 0;
    case graphics::rsv_blend_one:
        return 0xFFFFFFFFu;
    case graphics::rsv_blend_source_color:
        return source;
    case graphics::rsv_blend_inverse_source_color:
        return ~source;
    case graphics::rsv_blend_source_alpha:
        return alpha_of(source) * 0x01010101u;
    case graphics::rsv_blend_inverse_source_alpha:
        return (255 - alpha_of(source)) * 0x01010101u;
    case graphics::rsv_blend_destination_alpha:
        return 0xFFFFFFFFu;
    case graphics::rsv_blend_inverse_destination_alpha:
        return 0;
    case graphics::rsv_blend_destination_color:
        return destination | alpha_mask;
    case graphics::rsv_blend_inverse_destination_color:
        return ~(destination | alpha_mask);
    default:
        return fallback;
    }
}

// The pixel a draw leaves: new x source factor + old x destination factor,
// saturated, alpha 255. Every fast path reproduces this.
inline uint32_t blend_pixel(uint32_t source, uint32_t destination, const BlendSettings& blend)
{
    if (!blend.m_enabled) {
        return source | alpha_mask;
    }
    const uint32_t source_factor = blend_factor(blend.m_source, source, destination, 0xFFFFFFFFu);
    const uint32_t destination_factor = blend_factor(blend.m_destination, source, destination, 0);
    return add_pixels(multiply_pixels(source, source_factor), multiply_pixels(destination, destination_factor))
           | alpha_mask;
}

} // namespace kq::graphics_soft_pc
