/*
 * Prepares a triangle for scanline rasterisation in integer fixed point. `make` rejects invalid,
 * zero-area or culled triangles and reorders the vertices so the doubled area is positive. It then
 * builds three edge functions with the top-left rule, the pixel bounding box, and colour and
 * texel-coordinate planes. `span` and `color_at` only read what `make` stored, so they are
 * meaningful only after `make` returned true. Planes are fitted in double from exact subpixel
 * positions, then rounded and clamped into int64.
 */
#include "kq/graphics_soft_pc/TriangleSetup.h"

#include <algorithm>
#include <cmath>

#include "kq/graphics_soft_pc/PixelMath.h"
#include "kq/graphics_soft_pc/TextureSampling.h"

namespace kq::graphics_soft_pc {

namespace {

// Bounds that keep every plane evaluation inside 64 bits for any pixel of a
// back buffer; absurd gradients only give absurd texels, never overflow.
constexpr double max_gradient = 68719476736.0; // 2^36
constexpr double max_origin = 2305843009213693952.0; // 2^61

int64_t to_fixed(double value, double limit)
{
    // NaN is the only value not equal to itself, so a NaN gradient or origin becomes a zero
    // coefficient instead of reaching llround.
    if (!(value == value)) {
        return 0;
    }
    return int64_t(std::llround(std::clamp(value, -limit, limit)));
}

// The plane through three vertex values, computed from the exact vertex
// positions (1/256 pixels) and the exact double area.
Plane plane_of(const RasterVertex* v[3], const double values[3], double scale, int64_t area)
{
    // Gradients come from solving the two edge equations by Cramer's rule over the doubled area.
    // For example, with v0 = (0, 0), v1 = (S, 0), v2 = (0, S) in subpixels and values 0, 1, 0,
    // area is S*S, per_subpixel_x = 1/S and dx = 1 per pixel.
    const double x1 = double(v[1]->m_x - v[0]->m_x);
    const double y1 = double(v[1]->m_y - v[0]->m_y);
    const double x2 = double(v[2]->m_x - v[0]->m_x);
    const double y2 = double(v[2]->m_y - v[0]->m_y);
    const double a1 = values[1] - values[0];
    const double a2 = values[2] - values[0];
    const double determinant = double(area);
    const double per_subpixel_x = (a1 * y2 - a2 * y1) / determinant;
    const double per_subpixel_y = (a2 * x1 - a1 * x2) / determinant;
    const double dx = per_subpixel_x * RasterVertex::subpixels;
    const double dy = per_subpixel_y * RasterVertex::subpixels;
    const double origin = values[0] - double(v[0]->m_x) * per_subpixel_x - double(v[0]->m_y) * per_subpixel_y;
    Plane plane;
    // Scaling before rounding keeps the requested fraction bits, for example 2^color_fraction_bits
    // for colours.
    plane.m_dx = to_fixed(dx * scale, max_gradient);
    plane.m_dy = to_fixed(dy * scale, max_gradient);
    plane.m_origin = to_fixed(origin * scale, max_origin);
    return plane;
}

// A vertex texture coordinate in texels, snapped to 1/256 texel so that
// float noise in the coordinates does not move texel centres.
double snapped_texels(float coordinate, uint32_t size)
{
    // A zero size, as for a stage without texels, gives 0 for every vertex and so a constant zero
    // plane.
    return std::nearbyint(double(coordinate) * size * 256.0) / 256.0;
}

} // namespace

bool TriangleSetup::make(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                         const PixelShading& shading, uint32_t stages, int32_t cull_mode)
{
    if (!a.m_valid || !b.m_valid || !c.m_valid) {
        return false;
    }
    const RasterVertex* v[3] = {&a, &b, &c};
    // The area is twice the triangle's area in subpixels squared, computed in int64 so that
    // products of 32-bit differences cannot overflow.
    int64_t area = int64_t(b.m_x - a.m_x) * (c.m_y - a.m_y) - int64_t(c.m_x - a.m_x) * (b.m_y - a.m_y);
    if (area == 0) {
        return false;
    }
    // With y pointing down a positive area is clockwise on screen.
    if ((cull_mode == graphics::rsv_cull_mode_cw && area > 0)
        || (cull_mode == graphics::rsv_cull_mode_ccw && area < 0)) {
        return false;
    }
    // After the swap every triangle is processed with one winding, so the edge inequalities all
    // use "> 0" and plane_of always divides by a positive determinant.
    if (area < 0) {
        std::swap(v[1], v[2]);
        area = -area;
    }

    for (int i = 0; i < 3; ++i) {
        const RasterVertex& from = *v[i];
        const RasterVertex& to = *v[(i + 1) % 3];
        const int64_t dx = int64_t(to.m_x) - from.m_x;
        const int64_t dy = int64_t(to.m_y) - from.m_y;
        // Inside: dx * (py - from.y) - dy * (px - from.x) > 0, with p in
        // subpixels; a pixel centre on a top or left edge counts as inside.
        const bool top_left = dy < 0 || (dy == 0 && dx > 0);
        m_edges[i].m_a = -dy * RasterVertex::subpixels;
        m_edges[i].m_b = dx * RasterVertex::subpixels;
        // The +1 turns "value == 0" into "value > 0" on top and left edges, because all terms are
        // integers; other edges exclude pixels exactly on them.
        m_edges[i].m_c = dy * from.m_x - dx * from.m_y + (top_left ? 1 : 0);
    }

    const int32_t min_x = std::min({a.m_x, b.m_x, c.m_x});
    const int32_t max_x = std::max({a.m_x, b.m_x, c.m_x});
    const int32_t min_y = std::min({a.m_y, b.m_y, c.m_y});
    const int32_t max_y = std::max({a.m_y, b.m_y, c.m_y});
    // Rounding inward keeps only pixels whose positions lie inside the vertex range, and right and
    // bottom are exclusive. For example, with min_x = 300, max_x = 700 and S = 256, the range is
    // column 2 only.
    m_left = int32_t(ceil_div(min_x, RasterVertex::subpixels));
    m_right = int32_t(floor_div(max_x, RasterVertex::subpixels)) + 1;
    m_top = int32_t(ceil_div(min_y, RasterVertex::subpixels));
    m_bottom = int32_t(floor_div(max_y, RasterVertex::subpixels)) + 1;

    // Flatness is judged on the vertex colours themselves, so color_at can return an exact colour
    // without plane rounding.
    m_flat = a.m_color == b.m_color && a.m_color == c.m_color;
    m_flat_color = a.m_color;
    for (uint32_t k = 0; k < 4; ++k) {
        const double values[3] = {double(channel(v[0]->m_color, 8 * k)), double(channel(v[1]->m_color, 8 * k)),
                                  double(channel(v[2]->m_color, 8 * k))};
        m_colors[k] = plane_of(v, values, double(1 << color_fraction_bits), area);
    }

    for (uint32_t stage = 0; stage < max_samplers; ++stage) {
        // Planes of stages not requested are left as they were.
        if ((stages & (1u << stage)) == 0) {
            continue;
        }
        const TexelBuffer* texels = shading.m_textures[stage].m_texels.get();
        const uint32_t width = texels != nullptr ? texels->width() : 0;
        const uint32_t height = texels != nullptr ? texels->height() : 0;
        const double s[3] = {snapped_texels(v[0]->m_u, width), snapped_texels(v[1]->m_u, width),
                             snapped_texels(v[2]->m_u, width)};
        const double t[3] = {snapped_texels(v[0]->m_v, height), snapped_texels(v[1]->m_v, height),
                             snapped_texels(v[2]->m_v, height)};
        m_s[stage] = plane_of(v, s, double(texel_one), area);
        m_t[stage] = plane_of(v, t, double(texel_one), area);
        // Minifying when one pixel step covers more than one texel.
        const double sx = double(m_s[stage].m_dx);
        const double tx = double(m_t[stage].m_dx);
        const double sy = double(m_s[stage].m_dy);
        const double ty = double(m_t[stage].m_dy);
        const double one = double(texel_one) * double(texel_one);
        // This compares the squared texel length of one pixel step in x and in y against one texel
        // squared. A step of 2 texels per pixel gives 4 * one, which counts as minifying.
        m_minifying[stage] = std::max(sx * sx + tx * tx, sy * sy + ty * ty) > one;
    }
    return true;
}

bool TriangleSetup::span(int32_t y, int32_t& left, int32_t& right) const
{
    int64_t low = m_left;
    int64_t high = m_right;
    for (const Edge& edge : m_edges) {
        const int64_t b = edge.m_b * y + edge.m_c;
        if (edge.m_a > 0) {
            // For a > 0, x must exceed -b / a. For example, a = 256 and b = -600 gives floor(600 /
            // 256) + 1 = 3, and x = 2 fails since 512 - 600 <= 0.
            low = std::max(low, floor_div(-b, edge.m_a) + 1);
        } else if (edge.m_a < 0) {
            // For a < 0, x < b / -a, and the ceiling is already exclusive. For example, a = -256
            // and b = 600 gives 3, so x = 2 is in and x = 3 is out.
            high = std::min(high, ceil_div(b, -edge.m_a));
        } else if (b <= 0) {
            return false;
        }
    }
    if (low >= high) {
        return false;
    }
    left = int32_t(low);
    right = int32_t(high);
    return true;
}

uint32_t TriangleSetup::color_at(int32_t x, int32_t y) const
{
    if (m_flat) {
        return m_flat_color;
    }
    uint32_t result = 0;
    for (uint32_t k = 0; k < 4; ++k) {
        // Adding half a unit before the arithmetic shift rounds to nearest. The clamp catches
        // values that clamped or rounded coefficients push outside 0 to 255.
        const int64_t value = (m_colors[k].at(x, y) + (int64_t(1) << (color_fraction_bits - 1))) >> color_fraction_bits;
        result |= uint32_t(std::clamp<int64_t>(value, 0, 255)) << (8 * k);
    }
    return result;
}

} // namespace kq::graphics_soft_pc
