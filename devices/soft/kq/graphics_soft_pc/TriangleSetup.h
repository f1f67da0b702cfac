#pragma once

#include <cstdint>

#include "kq/graphics_soft_pc/PixelShading.h"
#include "kq/graphics_soft_pc/RasterVertex.h"

namespace kq::graphics_soft_pc {

// A linear function of the pixel (x, y), fixed point: origin is its value at
// pixel (0, 0). Every path evaluates it the same way, so values agree exactly.
struct Plane
{
    int64_t m_origin = 0;
    int64_t m_dx = 0;
    int64_t m_dy = 0;

    int64_t at(int64_t x, int64_t y) const { return m_origin + x * m_dx + y * m_dy; }
    bool operator==(const Plane& other) const
    {
        return m_origin == other.m_origin && m_dx == other.m_dx && m_dy == other.m_dy;
    }
};

// A triangle ready to be rasterised: its edges with the top-left fill rule,
// its bounding rows and columns and its attribute planes.
class TriangleSetup
{
public:
    static constexpr int32_t color_fraction_bits = 16;

    // False when the triangle covers no pixel centre for certain (degenerate,
    // a vertex out of range, or culled by `cull_mode`). `stages` has bit n set
    // for every sampler whose texture coordinates are needed.
    bool make(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, const PixelShading& shading,
              uint32_t stages, int32_t cull_mode);

    // The covered columns [left, right) of row y; false when there are none.
    bool span(int32_t y, int32_t& left, int32_t& right) const;

    // The colour at a pixel.
    uint32_t color_at(int32_t x, int32_t y) const;

    int32_t m_top = 0;
    int32_t m_bottom = 0;
    int32_t m_left = 0;
    int32_t m_right = 0;
    // Colour channel planes (blue, green, red, alpha), 8-bit values with
    // color_fraction_bits fraction bits; flat when all vertices agree.
    Plane m_colors[4];
    bool m_flat = false;
    uint32_t m_flat_color = 0;
    // Texel-coordinate planes per sampler (fixed point of TextureSampling.h).
    Plane m_s[max_samplers];
    Plane m_t[max_samplers];
    bool m_minifying[max_samplers] = {};

private:
    // Row y's covered columns satisfy a * x + b * y + c > 0 for each edge.
    struct Edge
    {
        int64_t m_a = 0;
        int64_t m_b = 0;
        int64_t m_c = 0;
    };
    Edge m_edges[3];
};

} // namespace kq::graphics_soft_pc
