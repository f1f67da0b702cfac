/*
 * Holds a pixel rectangle with exclusive right and bottom edges; intersection never yields a
 * negative width or height.
 */
#pragma once

#include <algorithm>
#include <cstdint>

namespace kq::graphics_soft_pc {

// A rectangle of pixels, right and bottom exclusive.
struct ClipRect
{
    int32_t m_left = 0;
    int32_t m_top = 0;
    int32_t m_right = 0;
    int32_t m_bottom = 0;

    bool empty() const { return m_right <= m_left || m_bottom <= m_top; }

    ClipRect intersection(const ClipRect& other) const
    {
        ClipRect result{std::max(m_left, other.m_left), std::max(m_top, other.m_top),
                        std::min(m_right, other.m_right), std::min(m_bottom, other.m_bottom)};
        // Disjoint rectangles collapse to an empty one. Example: {0,0,10,10} with {20,0,30,10}
        // gives {20,0,20,10}.
        result.m_right = std::max(result.m_right, result.m_left);
        result.m_bottom = std::max(result.m_bottom, result.m_top);
        return result;
    }
};

} // namespace kq::graphics_soft_pc
