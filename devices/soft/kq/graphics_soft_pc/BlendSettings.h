#pragma once

#include <cstdint>

#include "kq/graphics/StateCodes.h"

namespace kq::graphics_soft_pc {

// The blend of a draw: result = new x source factor + old x destination
// factor, per channel, saturated. The back buffer has no alpha of its own:
// its alpha reads as 255 and every write stores 255.
struct BlendSettings
{
    enum Kind
    {
        replace,     // blending off, or (one, zero)
        alpha,       // (source alpha, inverse source alpha)
        other,       // any other pair of factors
    };

    bool m_enabled = false;
    int32_t m_source = graphics::rsv_blend_one;
    int32_t m_destination = graphics::rsv_blend_zero;

    Kind kind() const
    {
        if (!m_enabled || (m_source == graphics::rsv_blend_one && m_destination == graphics::rsv_blend_zero)) {
            return replace;
        }
        if (m_source == graphics::rsv_blend_source_alpha
            && m_destination == graphics::rsv_blend_inverse_source_alpha) {
            return alpha;
        }
        return other;
    }
};

} // namespace kq::graphics_soft_pc
