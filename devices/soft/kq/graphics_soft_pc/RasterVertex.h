#pragma once

#include <cstdint>

namespace kq::graphics_soft_pc {

// A vertex after the vertex stage: back-buffer position in 1/256 pixels
// (pixel centres at whole pixels), texture coordinates, and the colour the
// pixel stage modulates with (packed 0xAARRGGBB).
struct RasterVertex
{
    static constexpr int32_t subpixel_bits = 8;
    static constexpr int32_t subpixels = 1 << subpixel_bits;
    // Positions beyond this many pixels from the origin are not drawn.
    static constexpr int32_t max_coordinate = 1 << 21;

    int32_t m_x = 0;
    int32_t m_y = 0;
    float m_u = 0.0f;
    float m_v = 0.0f;
    uint32_t m_color = 0;
    bool m_valid = false;
};

} // namespace kq::graphics_soft_pc
