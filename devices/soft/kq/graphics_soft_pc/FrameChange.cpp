/*
 * Decides which pixels can differ between two recorded frames. same_command compares every field a
 * command's kind reads, and command_bounds turns a command into a pixel rectangle around its
 * triangles, limited by its clip and the target. changed_region pairs the two frames' commands
 * from the front and, when the counts differ, from the back. It adds the bounds of differing pairs
 * and unpaired commands to a ChangedRegion.
 */
#include "kq/graphics_soft_pc/FrameChange.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kq::graphics_soft_pc {

namespace {

// A field added to these must be compared below too.
static_assert(sizeof(FrameCommand) == 688 && sizeof(PixelShading) == 600 && sizeof(StageSettings) == 32
              && sizeof(StageTexture) == 40 && sizeof(SamplerSettings) == 20 && sizeof(RasterVertex) == 24
              && sizeof(ClipRect) == 16 && sizeof(BlendSettings) == 12);

// Bit for bit, so that a float compares equal only to itself.
bool same_float(float a, float b)
{
    // Example: +0.0 and -0.0 differ here, while a NaN equals a NaN with the same bits.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool same_vertex(const RasterVertex& a, const RasterVertex& b)
{
    return a.m_x == b.m_x && a.m_y == b.m_y && same_float(a.m_u, b.m_u) && same_float(a.m_v, b.m_v)
           && a.m_color == b.m_color && a.m_valid == b.m_valid;
}

bool same_stage(const StageSettings& a, const StageSettings& b)
{
    // All three arguments are compared, including argument 0, which the canonical check ignores.
    for (int i = 0; i < 3; ++i) {
        if (a.m_color_arguments[i] != b.m_color_arguments[i] || a.m_alpha_arguments[i] != b.m_alpha_arguments[i]) {
            return false;
        }
    }
    return a.m_color_operation == b.m_color_operation && a.m_alpha_operation == b.m_alpha_operation;
}

bool same_texture(const StageTexture& a, const StageTexture& b)
{
    // A null texel pointer on both sides counts as equal whatever the samplers hold.
    const SamplerSettings& s = a.m_sampler;
    const SamplerSettings& t = b.m_sampler;
    // Without texels the sampler is not read (and may be left from an earlier draw).
    return a.m_texels == b.m_texels
           && (!a.m_texels
               || (s.m_address_u == t.m_address_u && s.m_address_v == t.m_address_v && s.m_mag_filter == t.m_mag_filter
                   && s.m_min_filter == t.m_min_filter && s.m_border_color == t.m_border_color));
}

// Whole pixels at or below / at or above a position in subpixels.
int64_t floor_pixel(int32_t position)
{
    // Division truncates toward zero, so negatives are shifted first. With S subpixels, position
    // -1 gives (-1 - (S - 1)) / S = -1, not 0.
    return (int64_t(position) - (position < 0 ? RasterVertex::subpixels - 1 : 0)) / RasterVertex::subpixels;
}

bool same_shading(const PixelShading& a, const PixelShading& b)
{
    // Cheap scalar fields are checked before the stage and texture loops.
    if (a.m_use_stages != b.m_use_stages || a.m_additive != b.m_additive || a.m_texture_factor != b.m_texture_factor
        || a.m_specular != b.m_specular || a.m_stage_count != b.m_stage_count) {
        return false;
    }
    // Stages past the count are not read (and may be left from an earlier draw).
    for (uint32_t i = 0; i < a.m_stage_count; ++i) {
        if (!same_stage(a.m_stages[i], b.m_stages[i])) {
            return false;
        }
    }
    // Every slot is compared whatever the stage count, because the canonical and shader paths fill
    // texture slot 0 with a count of 0.
    for (uint32_t i = 0; i < max_samplers; ++i) {
        if (!same_texture(a.m_textures[i], b.m_textures[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

bool same_command(const FrameCommand& a, const FrameCommand& b)
{
    if (a.m_clear != b.m_clear || a.m_clip.m_left != b.m_clip.m_left || a.m_clip.m_top != b.m_clip.m_top
        || a.m_clip.m_right != b.m_clip.m_right || a.m_clip.m_bottom != b.m_clip.m_bottom) {
        return false;
    }
    if (a.m_clear) {
        // A recycled command keeps the draw fields of its last draw: a clear reads only its colour.
        return a.m_clear_color == b.m_clear_color;
    }
    // Vectors compare element by element, so indices must match in order as well as content.
    if (a.m_cull_mode != b.m_cull_mode
        || a.m_blend.m_enabled != b.m_blend.m_enabled || a.m_blend.m_source != b.m_blend.m_source
        || a.m_blend.m_destination != b.m_blend.m_destination || a.m_indices != b.m_indices
        || a.m_vertices.size() != b.m_vertices.size() || !same_shading(a.m_shading, b.m_shading)) {
        return false;
    }
    for (size_t i = 0; i < a.m_vertices.size(); ++i) {
        if (!same_vertex(a.m_vertices[i], b.m_vertices[i])) {
            return false;
        }
    }
    return true;
}

ClipRect command_bounds(const FrameCommand& command, uint32_t width, uint32_t height)
{
    // The result never reaches beyond the target, even with a clip larger than it.
    const ClipRect clip = command.m_clip.intersection(ClipRect{0, 0, int32_t(width), int32_t(height)});
    // A clear fills its whole clip, and an empty clip writes nothing either way.
    if (command.m_clear || clip.empty()) {
        return clip;
    }
    if (command.m_indices.empty()) {
        // Without indices no triangle is drawn, so the bounds are empty.
        return ClipRect{};
    }
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;
    for (size_t i = 0; i < command.m_indices.size(); ++i) {
        // Every index must be within m_vertices.
        const RasterVertex& vertex = command.m_vertices[command.m_indices[i]];
        if (!vertex.m_valid) {
            // An invalid vertex has no usable screen position, so the whole clip is taken as
            // possibly written.
            return clip;
        }
        left = i == 0 ? vertex.m_x : std::min(left, vertex.m_x);
        right = i == 0 ? vertex.m_x : std::max(right, vertex.m_x);
        top = i == 0 ? vertex.m_y : std::min(top, vertex.m_y);
        bottom = i == 0 ? vertex.m_y : std::max(bottom, vertex.m_y);
    }
    // A pixel beyond the corners on each side, whatever the rounding.
    const auto limited = [](int64_t value) { return int32_t(std::clamp<int64_t>(value, -1, INT32_MAX / 2)); };
    // Right and bottom are exclusive, so +2 covers the pixel holding the corner plus one margin
    // pixel. Example: a right corner at 10.5 pixels floors to 10, giving 12 and covering pixel 11.
    const ClipRect corners{limited(floor_pixel(left) - 1), limited(floor_pixel(top) - 1),
                           limited(floor_pixel(right) + 2), limited(floor_pixel(bottom) + 2)};
    return corners.intersection(clip);
}

ChangedRegion changed_region(const FrameCommand* now, size_t now_count, const FrameCommand* before,
                             size_t before_count, uint32_t width, uint32_t height)
{
    const size_t common = std::min(now_count, before_count);
    size_t paired_from_end = 0;
    // With equal counts every command pairs from the front, so no back pairing is needed.
    if (now_count != before_count) {
        // Back pairing stops at the first mismatch.
        while (paired_from_end < common
               && same_command(now[now_count - 1 - paired_from_end], before[before_count - 1 - paired_from_end])) {
            ++paired_from_end;
        }
    }
    ChangedRegion region;
    // Example: with 5 commands now and 4 before, and the last 3 matching, common is 4 and paired
    // is 1. Command 0 is compared, now[1] is left unpaired, and before has no unpaired commands.
    const size_t paired = common - paired_from_end;
    for (size_t i = 0; i < paired; ++i) {
        if (!same_command(now[i], before[i])) {
            region.add(command_bounds(now[i], width, height));
            region.add(command_bounds(before[i], width, height));
        }
    }
    for (size_t i = paired; i < now_count - paired_from_end; ++i) {
        region.add(command_bounds(now[i], width, height));
    }
    for (size_t i = paired; i < before_count - paired_from_end; ++i) {
        region.add(command_bounds(before[i], width, height));
    }
    return region;
}

} // namespace kq::graphics_soft_pc
