#include "kq/graphics_soft_pc/TargetCover.h"

#include <algorithm>
#include <array>

#include "kq/graphics/StateCodes.h"
#include "kq/graphics_soft_pc/PixelMath.h"

namespace kq::graphics_soft_pc {

namespace {

// Every pixel the draw touches gets alpha 255 from its shading.
bool opaque_shading(const FrameCommand& command)
{
    const PixelShading& shading = command.m_shading;
    if (shading.m_use_stages) {
        return false;
    }
    for (const uint32_t index : command.m_indices) {
        if (alpha_of(command.m_vertices[index].m_color) != 255) {
            return false;
        }
    }
    const StageTexture& texture = shading.m_textures[0];
    if (!texture.m_texels || texture.m_texels->empty()) {
        return true; // white
    }
    const SamplerSettings& sampler = texture.m_sampler;
    return texture.m_texels->opaque() && sampler.m_address_u != graphics::ssv_address_border
           && sampler.m_address_v != graphics::ssv_address_border;
}

// Two triangles over the four corners of an axis-aligned rectangle that
// share its diagonal, and the rectangle holds every pixel centre.
bool rectangle_over_target(const FrameCommand& command, uint32_t width, uint32_t height)
{
    const std::vector<uint32_t>& indices = command.m_indices;
    if (indices.size() != 6) {
        return false;
    }
    std::array<uint32_t, 4> corners{};
    size_t count = 0;
    for (const uint32_t index : indices) {
        if (std::find(corners.begin(), corners.begin() + count, index) == corners.begin() + count) {
            if (count == 4) {
                return false;
            }
            corners[count++] = index;
        }
    }
    if (count != 4) {
        return false;
    }
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;
    for (size_t i = 0; i < 4; ++i) {
        const RasterVertex& vertex = command.m_vertices[corners[i]];
        if (!vertex.m_valid) {
            return false;
        }
        left = i == 0 ? vertex.m_x : std::min(left, vertex.m_x);
        right = i == 0 ? vertex.m_x : std::max(right, vertex.m_x);
        top = i == 0 ? vertex.m_y : std::min(top, vertex.m_y);
        bottom = i == 0 ? vertex.m_y : std::max(bottom, vertex.m_y);
    }
    // Each corner on both a vertical and a horizontal side, no two alike.
    for (size_t i = 0; i < 4; ++i) {
        const RasterVertex& a = command.m_vertices[corners[i]];
        if ((a.m_x != left && a.m_x != right) || (a.m_y != top && a.m_y != bottom)) {
            return false;
        }
        for (size_t k = i + 1; k < 4; ++k) {
            const RasterVertex& b = command.m_vertices[corners[k]];
            if (a.m_x == b.m_x && a.m_y == b.m_y) {
                return false;
            }
        }
    }
    // The corners both triangles use must be opposite ones.
    std::array<uint32_t, 2> shared{};
    size_t shared_count = 0;
    for (size_t i = 0; i < 3; ++i) {
        if (std::find(indices.begin() + 3, indices.end(), indices[i]) != indices.end()) {
            if (shared_count == 2) {
                return false;
            }
            shared[shared_count++] = indices[i];
        }
    }
    if (shared_count != 2) {
        return false;
    }
    const RasterVertex& a = command.m_vertices[shared[0]];
    const RasterVertex& b = command.m_vertices[shared[1]];
    if (a.m_x == b.m_x || a.m_y == b.m_y) {
        return false;
    }
    // Pixel centres lie at whole pixels: the top-left fill rule takes a
    // centre on the left or top side, not one on the right or bottom side.
    const int64_t last_x = int64_t(width - 1) * RasterVertex::subpixels;
    const int64_t last_y = int64_t(height - 1) * RasterVertex::subpixels;
    return left <= 0 && top <= 0 && int64_t(right) > last_x && int64_t(bottom) > last_y;
}

} // namespace

bool covers_target(const FrameCommand& command, uint32_t width, uint32_t height)
{
    const ClipRect& clip = command.m_clip;
    if (width == 0 || height == 0 || clip.m_left > 0 || clip.m_top > 0 || clip.m_right < int32_t(width)
        || clip.m_bottom < int32_t(height)) {
        return false;
    }
    if (command.m_clear) {
        return true;
    }
    if (command.m_cull_mode != graphics::rsv_cull_mode_none || !rectangle_over_target(command, width, height)) {
        return false;
    }
    switch (command.m_blend.kind()) {
    case BlendSettings::replace:
        return true;
    case BlendSettings::alpha:
        return opaque_shading(command);
    default:
        return false;
    }
}

} // namespace kq::graphics_soft_pc
