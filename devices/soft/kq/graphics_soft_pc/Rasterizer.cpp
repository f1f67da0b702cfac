/*
 * Draws one FrameCommand into a FrameBuffer. A clear fills the clipped rectangle; otherwise each
 * indexed triangle is set up by TriangleSetup, shaded per pixel through shade_pixel and blended
 * through blend_pixel. With m_fast_paths on, two triangles with m_flat set that split an
 * axis-aligned rectangle are drawn as one rectangle, and other m_flat triangles without stages go
 * through span kernels over whole rows. The scratch vectors the Rasterizer holds are only grown
 * and are reused across rows and calls, so one Rasterizer runs one draw at a time.
 */
#include "kq/graphics_soft_pc/Rasterizer.h"

#include <algorithm>
#include <cstring>

#include "kq/graphics_soft_pc/Blending.h"
#include "kq/graphics_soft_pc/PixelMath.h"
#include "kq/graphics_soft_pc/SpanKernels.h"
#include "kq/graphics_soft_pc/TextureSampling.h"

namespace kq::graphics_soft_pc {

using namespace graphics;

namespace {

constexpr uint32_t white = 0xFFFFFFFFu;

// Samplers whose texture coordinates a draw's shading needs.
uint32_t stage_mask(const PixelShading& shading)
{
    // Bit i is set when sampler i has texels. For example, three stages with textures on samplers
    // 0 and 2 give 0b101; without stages only sampler 0 can set a bit.
    const uint32_t count = shading.m_use_stages ? shading.m_stage_count : 1;
    uint32_t mask = 0;
    for (uint32_t stage = 0; stage < count; ++stage) {
        if (shading.m_textures[stage].m_texels) {
            mask |= 1u << stage;
        }
    }
    return mask;
}

// A stage's texel at a pixel, white without a texture.
uint32_t texel_at(const PixelShading& shading, const TriangleSetup& setup, uint32_t stage, int32_t x, int32_t y)
{
    const StageTexture& texture = shading.m_textures[stage];
    if (!texture.m_texels) {
        return white;
    }
    // Whether to filter linearly depends on whether this stage minifies here; s and t are the
    // stage's fixed-point coordinate planes evaluated at the pixel.
    return sample(*texture.m_texels, texture.m_sampler, texture.m_sampler.linear(setup.m_minifying[stage]),
                  setup.m_s[stage].at(x, y), setup.m_t[stage].at(x, y));
}

uint32_t operand(int32_t argument, uint32_t diffuse, uint32_t current, uint32_t texel, const PixelShading& shading)
{
    // Every argument other than these four named values yields the running value left by the
    // earlier stages.
    switch (argument) {
    case ssv_material_diffuse:
        return diffuse;
    case ssv_material_specular:
        return shading.m_specular;
    case ssv_texture_value:
        return texel;
    case ssv_texture_factor:
        return shading.m_texture_factor;
    default:
        return current;
    }
}

uint32_t operate(int32_t operation, const int32_t arguments[3], uint32_t diffuse, uint32_t current, uint32_t texel,
                 const PixelShading& shading)
{
    // Every operation takes arguments[1] and arguments[2] as its two operands, and only
    // multiply-add also reads arguments[0], as the addend. Multiply rounds per channel through
    // mul255 (0x80 x 0x80 gives 0x40), and add saturates at 255 (200 + 100 gives 255).
    const uint32_t first = operand(arguments[1], diffuse, current, texel, shading);
    const uint32_t second = operand(arguments[2], diffuse, current, texel, shading);
    switch (operation) {
    case ssv_operation_add:
        return add_pixels(first, second);
    case ssv_operation_multiply:
        return multiply_pixels(first, second);
    case ssv_operation_multiply_add:
        return add_pixels(multiply_pixels(first, second), operand(arguments[0], diffuse, current, texel, shading));
    default:
        return current;
    }
}

// The general pixel stage: what a draw's shading gives at one pixel.
uint32_t shade_pixel(const PixelShading& shading, const TriangleSetup& setup, int32_t x, int32_t y)
{
    const uint32_t diffuse = setup.color_at(x, y);
    // Modulate-add: the texel (white without a texture) times the interpolated colour, channel by
    // channel, then a saturating add of m_additive.
    if (!shading.m_use_stages) {
        return add_pixels(multiply_pixels(texel_at(shading, setup, 0, x, y), diffuse), shading.m_additive);
    }
    // Stages run in order on a running value that starts as the interpolated colour; a stage with
    // nothing set leaves it as it was.
    uint32_t current = diffuse;
    for (uint32_t stage = 0; stage < shading.m_stage_count; ++stage) {
        const StageSettings& settings = shading.m_stages[stage];
        if (!settings.is_set()) {
            continue;
        }
        const uint32_t texel = texel_at(shading, setup, stage, x, y);
        uint32_t color = current;
        // An unset colour or alpha operation leaves that part of the running value unchanged.
        uint32_t alpha = current;
        if (settings.m_color_operation != StageSettings::unset) {
            color = operate(settings.m_color_operation, settings.m_color_arguments, diffuse, current, texel, shading);
        }
        if (settings.m_alpha_operation != StageSettings::unset) {
            alpha = operate(settings.m_alpha_operation, settings.m_alpha_arguments, diffuse, current, texel, shading);
        }
        // The RGB bytes come from the colour operation and the alpha byte from the alpha
        // operation.
        current = (color & ~alpha_mask) | (alpha & alpha_mask);
    }
    return current;
}

// Whether the triangle's rows can meet the clip rectangle at all.
bool may_cover(const FrameCommand& command, const uint32_t* indices, const ClipRect& clip)
{
    // The triangle can only touch rows between its lowest and highest subpixel y. The window
    // reaches one row above the clip, so only triangles wholly above or below it are rejected.
    // With clip rows 10 to 20 the window is 2304 to 5120 subpixels; 64-bit products keep large
    // clips from overflowing.
    const RasterVertex& a = command.m_vertices[indices[0]];
    const RasterVertex& b = command.m_vertices[indices[1]];
    const RasterVertex& c = command.m_vertices[indices[2]];
    const int64_t low = std::min({a.m_y, b.m_y, c.m_y});
    const int64_t high = std::max({a.m_y, b.m_y, c.m_y});
    return high >= int64_t(clip.m_top - 1) * RasterVertex::subpixels
           && low <= int64_t(clip.m_bottom) * RasterVertex::subpixels;
}

bool same_position(const RasterVertex& a, const RasterVertex& b)
{
    return a.m_x == b.m_x && a.m_y == b.m_y;
}

// The subpixel bounds of the axis-aligned rectangle two triangles make
// together, split along a diagonal; false when they make none.
bool rectangle_of(const FrameCommand& command, const uint32_t* first, const uint32_t* second, int32_t& left,
                  int32_t& top, int32_t& right, int32_t& bottom)
{
    const RasterVertex* corners[6];
    for (int i = 0; i < 3; ++i) {
        corners[i] = &command.m_vertices[first[i]];
        corners[3 + i] = &command.m_vertices[second[i]];
    }
    // The box comes from the first triangle alone; the loop below requires every corner of both
    // triangles to be one of its four corners.
    left = std::min({corners[0]->m_x, corners[1]->m_x, corners[2]->m_x});
    right = std::max({corners[0]->m_x, corners[1]->m_x, corners[2]->m_x});
    top = std::min({corners[0]->m_y, corners[1]->m_y, corners[2]->m_y});
    bottom = std::max({corners[0]->m_y, corners[1]->m_y, corners[2]->m_y});
    for (const RasterVertex* corner : corners) {
        if ((corner->m_x != left && corner->m_x != right) || (corner->m_y != top && corner->m_y != bottom)) {
            return false;
        }
    }
    // Two corners in common, opposite each other; the other two differ.
    const RasterVertex* shared[2];
    int shared_count = 0;
    for (int i = 0; i < 3; ++i) {
        for (int j = 3; j < 6; ++j) {
            if (same_position(*corners[i], *corners[j])) {
                // A third match means the triangles repeat a position or share all three corners,
                // which is not a diagonal split.
                if (shared_count == 2) {
                    return false;
                }
                shared[shared_count++] = corners[i];
            }
        }
    }
    // The shared pair must differ in both x and y, so it is the box's diagonal and not one of its
    // edges.
    if (shared_count != 2 || shared[0]->m_x == shared[1]->m_x || shared[0]->m_y == shared[1]->m_y) {
        return false;
    }
    const RasterVertex* own[2] = {nullptr, nullptr};
    for (int i = 0; i < 3; ++i) {
        if (!same_position(*corners[i], *shared[0]) && !same_position(*corners[i], *shared[1])) {
            own[0] = corners[i];
        }
        if (!same_position(*corners[3 + i], *shared[0]) && !same_position(*corners[3 + i], *shared[1])) {
            own[1] = corners[3 + i];
        }
    }
    // Each triangle's remaining corner lies off the diagonal, and when the two differ they are the
    // box's other two corners, so the halves cover the whole box.
    return own[0] != nullptr && own[1] != nullptr && !same_position(*own[0], *own[1]);
}

// Whether a texel of alpha 0 leaves the target as it was, whatever its
// colour: alpha blending, or adding source x alpha.
bool transparent_draws_nothing(const FrameCommand& command)
{
    // Under source-alpha blending with inverse-source-alpha or one as destination, a source alpha
    // of 0 leaves the target unchanged. Modulate-add keeps a texel alpha of 0 at 0 when
    // m_additive's alpha is 0, because mul255(0, c) is 0 for every c.
    const BlendSettings& blend = command.m_blend;
    return !command.m_shading.m_use_stages && alpha_of(command.m_shading.m_additive) == 0 && blend.m_enabled
           && blend.m_source == rsv_blend_source_alpha
           && (blend.m_destination == rsv_blend_inverse_source_alpha || blend.m_destination == rsv_blend_one);
}

} // namespace

void Rasterizer::execute(const FrameCommand& command, FrameBuffer& target, const ClipRect& area)
{
    // The command's clip, the target's bounds and the caller's area are intersected, so no pixel
    // outside any of them is written.
    const ClipRect target_rect{0, 0, int32_t(target.width()), int32_t(target.height())};
    const ClipRect clip = command.m_clip.intersection(target_rect).intersection(area);
    if (clip.empty()) {
        return;
    }
    if (command.m_clear) {
        for (int32_t y = clip.m_top; y < clip.m_bottom; ++y) {
            // A clear writes its colour with the alpha byte forced to 255.
            fill_span(target.row(uint32_t(y)) + clip.m_left, command.m_clear_color | alpha_mask,
                      size_t(clip.m_right - clip.m_left));
        }
        return;
    }

    const uint32_t stages = stage_mask(command.m_shading);
    // Indices are taken in threes; one or two left over at the end draw nothing.
    const size_t triangles = command.m_indices.size() / 3;
    const uint32_t* indices = command.m_indices.data();
    TriangleSetup first;
    TriangleSetup second;
    // t advances by one for a triangle that is skipped or drawn alone, and by two when it and the
    // next one are drawn as a single rectangle.
    for (size_t t = 0; t < triangles;) {
        const uint32_t* a = indices + 3 * t;
        // A triangle rejected by may_cover or refused by first.make, for example by the cull mode,
        // is skipped.
        if (!may_cover(command, a, clip)
            || !first.make(command.m_vertices[a[0]], command.m_vertices[a[1]], command.m_vertices[a[2]],
                           command.m_shading, stages, command.m_cull_mode)) {
            ++t;
            continue;
        }
        // When the next triangle fails make or draw_rectangle declines the pair, only first is
        // drawn. The next triangle is then taken up again on the following turn as the new first.
        if (m_fast_paths && t + 1 < triangles) {
            const uint32_t* b = a + 3;
            if (second.make(command.m_vertices[b[0]], command.m_vertices[b[1]], command.m_vertices[b[2]],
                            command.m_shading, stages, command.m_cull_mode)
                && draw_rectangle(command, a, b, first, second, stages, target, clip)) {
                ++m_fast_rectangles;
                t += 2;
                continue;
            }
        }
        draw_triangle(command, first, target, clip);
        ++t;
    }
}

void Rasterizer::draw_triangle(const FrameCommand& command, const TriangleSetup& setup, FrameBuffer& target,
                               const ClipRect& clip)
{
    // Triangles with m_flat set and no stages take the span path; the rest shade and blend one
    // pixel at a time.
    if (m_fast_paths && !command.m_shading.m_use_stages && setup.m_flat) {
        draw_flat_triangle(command, setup, target, clip);
        return;
    }
    // setup's rows are half-open; clipping them keeps every row index inside the target.
    const int32_t top = std::max(setup.m_top, clip.m_top);
    const int32_t bottom = std::min(setup.m_bottom, clip.m_bottom);
    for (int32_t y = top; y < bottom; ++y) {
        int32_t left = 0;
        int32_t right = 0;
        // span gives a half-open column range, or false when the row holds no pixel centre. A
        // range emptied by clipping makes the inner loop do nothing.
        if (!setup.span(y, left, right)) {
            continue;
        }
        left = std::max(left, clip.m_left);
        right = std::min(right, clip.m_right);
        uint32_t* row = target.row(uint32_t(y));
        for (int32_t x = left; x < right; ++x) {
            row[x] = blend_pixel(shade_pixel(command.m_shading, setup, x, y), row[x], command.m_blend);
        }
    }
}

void Rasterizer::draw_flat_triangle(const FrameCommand& command, const TriangleSetup& setup, FrameBuffer& target,
                                    const ClipRect& clip)
{
    // Only sampler 0 is read. Each row is first filled with texels in m_source, then finish_texels
    // applies the flat colour, the additive and the blend.
    const StageTexture& texture = command.m_shading.m_textures[0];
    const TexelBuffer* texels = texture.m_texels.get();
    const bool textured = texels != nullptr && !texels->empty();
    const SamplerSettings& sampler = texture.m_sampler;
    const bool linear = sampler.linear(setup.m_minifying[0]);
    // Without a texture the texel is white; an empty texture gives zeros.
    const bool opaque_texels = texels == nullptr
                               || (textured && texels->opaque() && sampler.m_address_u != ssv_address_border
                                   && sampler.m_address_v != ssv_address_border);
    // Modulation multiplies alpha, so an opaque source also needs the flat colour's alpha to be
    // 255.
    const bool source_opaque = opaque_texels && alpha_of(setup.m_flat_color) == 255;
    const int64_t width = textured ? texels->width() : 0;
    const int64_t height = textured ? texels->height() : 0;
    const Plane& s_plane = setup.m_s[0];
    const Plane& t_plane = setup.m_t[0];
    const int32_t top = std::max(setup.m_top, clip.m_top);
    const int32_t bottom = std::min(setup.m_bottom, clip.m_bottom);
    for (int32_t y = top; y < bottom; ++y) {
        int32_t left = 0;
        int32_t right = 0;
        if (!setup.span(y, left, right)) {
            continue;
        }
        left = std::max(left, clip.m_left);
        right = std::min(right, clip.m_right);
        if (left >= right) {
            continue;
        }
        const auto count = size_t(right - left);
        // m_source only grows; rows shorter than its size use its front.
        if (m_source.size() < count) {
            m_source.resize(count);
        }
        uint32_t* source = m_source.data();
        if (texels == nullptr) {
            std::fill(source, source + count, white);
        } else if (!textured) {
            std::fill(source, source + count, 0u);
        } else {
            // Texels inside the texture are read directly, the rest through the address modes.
            int64_t s = s_plane.at(left, y);
            int64_t t = t_plane.at(left, y);
            for (size_t i = 0; i < count; ++i, s += s_plane.m_dx, t += t_plane.m_dx) {
                if (!linear) {
                    // Nearest: the integer parts pick the texel, which is read in place inside the
                    // texture and through fetch with the address modes outside it.
                    const int64_t x = s >> texel_fraction_bits;
                    const int64_t row = t >> texel_fraction_bits;
                    source[i] = (x >= 0 && x < width && row >= 0 && row < height)
                                    ? texels->row(uint32_t(row))[x]
                                    : fetch(*texels, sampler, x, row);
                    continue;
                }
                // Bilinear needs x + 1 and row + 1 inside too, so the whole 2x2 block is read in
                // place, with the row below taken at upper + width; otherwise sample handles
                // addressing.
                const int64_t os = bilinear_origin(s);
                const int64_t ot = bilinear_origin(t);
                const int64_t x = os >> texel_fraction_bits;
                const int64_t row = ot >> texel_fraction_bits;
                if (x >= 0 && x + 1 < width && row >= 0 && row + 1 < height) {
                    const uint32_t* upper = texels->row(uint32_t(row)) + x;
                    const uint32_t* lower = upper + width;
                    source[i] = bilinear_mix(upper[0], upper[1], lower[0], lower[1], bilinear_weight(os),
                                             bilinear_weight(ot));
                } else {
                    source[i] = sample(*texels, sampler, true, s, t);
                }
            }
        }
        finish_texels(command, setup.m_flat_color, source_opaque, source, target.row(uint32_t(y)) + left, count);
    }
}

// White colour with no additive passes the texels through unchanged. Translucent alpha blending
// with no additive uses the fused modulate-and-blend kernel. Every other case modulates into
// m_modulated first and then blends that through finish_row.
void Rasterizer::finish_texels(const FrameCommand& command, uint32_t color, bool source_opaque,
                               const uint32_t* texels, uint32_t* destination, size_t count)
{
    const uint32_t additive = command.m_shading.m_additive;
    if (color == white && additive == 0) {
        finish_row(command, texels, source_opaque, destination, count);
        return;
    }
    if (additive == 0 && !source_opaque && command.m_blend.kind() == BlendSettings::alpha) {
        modulate_blend_alpha_span(destination, texels, count, color);
        return;
    }
    if (m_modulated.size() < count) {
        m_modulated.resize(count);
    }
    modulate_add_span(m_modulated.data(), texels, count, color, additive);
    finish_row(command, m_modulated.data(), source_opaque, destination, count);
}

bool Rasterizer::draw_rectangle(const FrameCommand& command, const uint32_t* first, const uint32_t* second,
                                const TriangleSetup& a, const TriangleSetup& b, uint32_t stages, FrameBuffer& target,
                                const ClipRect& clip)
{
    const PixelShading& shading = command.m_shading;
    // Returning false makes execute draw the first triangle alone. Returning true means the pair
    // is fully drawn, including when no pixel centre of it falls inside the clip.
    if (shading.m_use_stages || !a.m_flat || !b.m_flat || a.m_flat_color != b.m_flat_color) {
        return false;
    }
    // With a texture on sampler 0 both halves must carry identical s and t planes, so one pair of
    // planes serves the whole rectangle.
    if ((stages & 1u) != 0 && !(a.m_s[0] == b.m_s[0] && a.m_t[0] == b.m_t[0])) {
        return false;
    }
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    if (!rectangle_of(command, first, second, left, top, right, bottom)) {
        return false;
    }
    // Left and top edges take the pixel centres on them, right and bottom ones do not.
    const ClipRect area = ClipRect{int32_t(ceil_div(left, RasterVertex::subpixels)),
                                   int32_t(ceil_div(top, RasterVertex::subpixels)),
                                   int32_t(ceil_div(right, RasterVertex::subpixels)),
                                   int32_t(ceil_div(bottom, RasterVertex::subpixels))}
                              .intersection(clip);
    if (area.empty()) {
        return true;
    }

    const StageTexture& texture = shading.m_textures[0];
    if (texture.m_texels && !texture.m_texels->empty()) {
        return draw_textured_rectangle(command, a, area, target);
    }
    // Without a texture the texel is white; an empty texture gives zeros.
    const uint32_t texel = texture.m_texels ? 0u : white;
    // Every pixel gets the same colour, so one value is computed and repeated over the row.
    const uint32_t color = add_pixels(multiply_pixels(texel, a.m_flat_color), shading.m_additive);
    const size_t count = size_t(area.m_right - area.m_left);
    m_source.assign(count, color);
    for (int32_t y = area.m_top; y < area.m_bottom; ++y) {
        uint32_t* row = target.row(uint32_t(y)) + area.m_left;
        switch (command.m_blend.kind()) {
        case BlendSettings::replace:
            // Replace writes the colour with its alpha byte forced to 255.
            fill_span(row, color | alpha_mask, count);
            break;
        case BlendSettings::alpha:
            blend_alpha_span(row, m_source.data(), count);
            break;
        default:
            blend_span(row, m_source.data(), count, command.m_blend);
            break;
        }
    }
    return true;
}

void Rasterizer::finish_row(const FrameCommand& command, const uint32_t* source, bool source_opaque,
                            uint32_t* destination, size_t count)
{
    // An opaque source under replace or alpha blending is copied whole. A translucent one goes
    // through copy_span or blend_alpha_span, and every other blend kind goes through blend_span.
    switch (command.m_blend.kind()) {
    case BlendSettings::replace:
        if (source_opaque) {
            std::memcpy(destination, source, count * sizeof(uint32_t));
        } else {
            copy_span(destination, source, count);
        }
        break;
    case BlendSettings::alpha:
        if (source_opaque) {
            std::memcpy(destination, source, count * sizeof(uint32_t));
        } else {
            blend_alpha_span(destination, source, count);
        }
        break;
    default:
        blend_span(destination, source, count, command.m_blend);
        break;
    }
}

// Merges the runs of the upper row, and of the lower row unless lower is negative, into
// m_row_runs, shifted to columns from first_column. Overlapping or touching runs are joined, which
// needs each row's runs sorted by m_begin. For example, runs [2, 5) and [4, 9) with first_column 3
// become [0, 6). Each merged run is then turned into the pixels that read it through the reader
// tables, and those pixel ranges are merged into m_ranges.
void Rasterizer::visible_ranges(const TexelBuffer& texels, uint32_t upper, int64_t lower, uint32_t first_column)
{
    // The rows' runs merged, in columns from first_column.
    m_row_runs.clear();
    const TexelRun* a = texels.runs_begin(upper);
    const TexelRun* a_end = texels.runs_end(upper);
    const TexelRun* b = lower >= 0 ? texels.runs_begin(uint32_t(lower)) : a_end;
    const TexelRun* b_end = lower >= 0 ? texels.runs_end(uint32_t(lower)) : a_end;
    while (a != a_end || b != b_end) {
        const TexelRun run = (b == b_end || (a != a_end && a->m_begin <= b->m_begin)) ? *a++ : *b++;
        if (run.m_end <= first_column) {
            continue;
        }
        const uint32_t begin = run.m_begin > first_column ? run.m_begin - first_column : 0;
        const uint32_t end = run.m_end - first_column;
        if (!m_row_runs.empty() && begin <= m_row_runs.back().m_end) {
            m_row_runs.back().m_end = std::max(m_row_runs.back().m_end, end);
        } else {
            m_row_runs.push_back({begin, end});
        }
    }
    // Pixel i reads a run [begin, end) when x1[i] >= begin and x0[i] < end.
    m_ranges.clear();
    // The reader tables have one entry per texel column plus one, as draw_textured_rectangle sizes
    // them.
    const uint32_t columns = uint32_t(m_first_reader.size() - 1);
    for (const TexelRun& run : m_row_runs) {
        if (run.m_begin >= columns) {
            break;
        }
        const uint32_t first = m_first_reader[run.m_begin];
        // m_first_reader gives the first pixel whose x1 reaches the run, and m_past_reader the
        // first pixel whose x0 is at or past its end; with monotonic columns the pixels between
        // them are exactly its readers.
        const uint32_t last = m_past_reader[std::min(run.m_end, columns)];
        if (first >= last) {
            continue;
        }
        if (!m_ranges.empty() && first <= m_ranges.back().m_end) {
            m_ranges.back().m_end = std::max(m_ranges.back().m_end, last);
        } else {
            m_ranges.push_back({first, last});
        }
    }
}

bool Rasterizer::draw_textured_rectangle(const FrameCommand& command, const TriangleSetup& setup,
                                         const ClipRect& area, FrameBuffer& target)
{
    const PixelShading& shading = command.m_shading;
    const StageTexture& texture = shading.m_textures[0];
    const TexelBuffer& texels = *texture.m_texels;
    const Plane& s_plane = setup.m_s[0];
    const Plane& t_plane = setup.m_t[0];
    // The column table below assumes s depends on x only and t on y only; any other mapping is
    // declined and drawn as triangles.
    if (s_plane.m_dy != 0 || t_plane.m_dx != 0) {
        return false;
    }
    const bool linear = texture.m_sampler.linear(setup.m_minifying[0]);
    const uint32_t color = setup.m_flat_color;
    const uint32_t additive = shading.m_additive;
    const bool modulated = color != white || additive != 0;
    const bool source_opaque = texels.opaque() && alpha_of(color) == 255;
    // Texels of alpha 0 change nothing: their runs need not be read.
    const bool skip_transparent = !texels.opaque() && transparent_draws_nothing(command);
    const size_t count = size_t(area.m_right - area.m_left);
    const int64_t width = texels.width();
    const int64_t height = texels.height();
    const int64_t rows = area.m_bottom - area.m_top;

    auto finish = [&](const uint32_t* source, uint32_t* destination, size_t n) {
        finish_texels(command, color, source_opaque, source, destination, n);
    };

    // One texel per pixel, inside the texture: rows are read in place.
    if (s_plane.m_dx == texel_one && t_plane.m_dy == texel_one) {
        int64_t s = s_plane.at(area.m_left, 0);
        int64_t t = t_plane.at(0, area.m_top);
        bool aligned = true;
        if (linear) {
            s = bilinear_origin(s);
            t = bilinear_origin(t);
            // A bilinear origin with both weights at 0 reads a single texel, the same as nearest.
            aligned = bilinear_weight(s) == 0 && bilinear_weight(t) == 0;
        }
        const int64_t column = s >> texel_fraction_bits;
        const int64_t first_row = t >> texel_fraction_bits;
        // The whole block must lie inside the texture, so no address mode applies.
        if (aligned && column >= 0 && column + int64_t(count) <= width && first_row >= 0
            && first_row + rows <= height) {
            // An unmodulated translucent texture under alpha blending is drawn from the texture's
            // premultiplied rows.
            const bool premultiplied = !modulated && !source_opaque && command.m_blend.kind() == BlendSettings::alpha;
            const auto draw = [&](uint32_t texel_row, uint32_t* destination, uint32_t begin, uint32_t end) {
                if (premultiplied) {
                    blend_premultiplied_span(destination, texels.premultiplied_row(texel_row) + begin, end - begin);
                } else {
                    finish(texels.row(texel_row) + begin, destination, end - begin);
                }
            };
            const auto begin = uint32_t(column);
            const auto end = uint32_t(column + int64_t(count));
            for (int64_t i = 0; i < rows; ++i) {
                uint32_t* destination = target.row(uint32_t(area.m_top + i)) + area.m_left;
                const auto texel_row = uint32_t(first_row + i);
                if (!skip_transparent) {
                    draw(texel_row, destination, begin, end);
                    continue;
                }
                // Only the parts of the row's runs inside [begin, end) are drawn; the pixels in
                // between keep their values, which transparent_draws_nothing makes equal to
                // drawing them.
                for (const TexelRun* run = texels.runs_begin(texel_row); run != texels.runs_end(texel_row); ++run) {
                    const uint32_t from = std::max(run->m_begin, begin);
                    const uint32_t to = std::min(run->m_end, end);
                    if (from < to) {
                        draw(texel_row, destination + (from - begin), from, to);
                    }
                }
            }
            return true;
        }
    }

    // Otherwise the columns' texels (and weights) come from a table.
    const SamplerSettings& sampler = texture.m_sampler;
    m_x0.resize(count);
    m_x1.resize(count);
    m_wx.resize(count);
    m_source.resize(count);
    // first_column starts at width and last_column at 0 so the first pixel's columns set both.
    uint32_t first_column = uint32_t(width);
    uint32_t last_column = 0;
    bool monotonic = true;
    for (size_t i = 0; i < count; ++i) {
        const int64_t s = s_plane.at(area.m_left + int64_t(i), 0);
        if (!linear) {
            // If address refuses a column, the rectangle is declined as a whole and drawn as
            // triangles.
            if (!address(s >> texel_fraction_bits, uint32_t(width), sampler.m_address_u, m_x0[i])) {
                return false;
            }
            m_x1[i] = m_x0[i];
        } else {
            const int64_t origin = bilinear_origin(s);
            const int64_t x = origin >> texel_fraction_bits;
            if (!address(x, uint32_t(width), sampler.m_address_u, m_x0[i])
                || !address(x + 1, uint32_t(width), sampler.m_address_u, m_x1[i])) {
                return false;
            }
            m_wx[i] = uint8_t(bilinear_weight(origin));
        }
        first_column = std::min({first_column, m_x0[i], m_x1[i]});
        last_column = std::max({last_column, m_x0[i], m_x1[i]});
        // Monotonic means x0 <= x1 at each pixel and both never decrease from pixel to pixel;
        // wrap-around addressing can break this.
        monotonic = monotonic && m_x0[i] <= m_x1[i] && (i == 0 || (m_x0[i - 1] <= m_x0[i] && m_x1[i - 1] <= m_x1[i]));
    }
    // The rows' texels must not reach the border either; t is monotonic in y.
    for (const int32_t y : {area.m_top, area.m_bottom - 1}) {
        const int64_t t = linear ? bilinear_origin(t_plane.at(0, y)) : t_plane.at(0, y);
        const int64_t row = t >> texel_fraction_bits;
        uint32_t unused = 0;
        if (!address(row, uint32_t(height), sampler.m_address_v, unused)
            || (linear && !address(row + 1, uint32_t(height), sampler.m_address_v, unused))) {
            return false;
        }
    }
    // Columns are rebased to first_column so the tables and the mixed row index from 0.
    for (size_t i = 0; i < count; ++i) {
        m_x0[i] -= first_column;
        m_x1[i] -= first_column;
    }
    // Columns whose texels all have alpha 0 are skipped where the table
    // reads the texture left to right.
    const size_t columns = size_t(last_column - first_column) + 1;
    const bool skip_runs = skip_transparent && monotonic;
    if (skip_runs) {
        // For each column c, the first pixel reading c or a column after it,
        // and the first reading only columns from c on.
        m_first_reader.resize(columns + 1);
        m_past_reader.resize(columns + 1);
        size_t first = 0;
        size_t past = 0;
        // For example, with x0 = {0, 1, 1, 2} and x1 = {1, 2, 2, 3}, column 2 gives a first reader
        // of 1 and a past reader of 3, and column 3 a past reader of 4. A run [2, 3) then maps to
        // pixels 1 to 3, which are exactly the pixels that read column 2.
        for (size_t c = 0; c <= columns; ++c) {
            while (first < count && m_x1[first] < c) {
                ++first;
            }
            while (past < count && m_x0[past] < c) {
                ++past;
            }
            m_first_reader[c] = uint32_t(first);
            m_past_reader[c] = uint32_t(past);
        }
    }
    const auto ranges = [&](uint32_t upper, int64_t lower) {
        if (skip_runs) {
            visible_ranges(texels, upper, lower, first_column);
        } else {
            // Without run skipping, one range covers every pixel.
            m_ranges.assign(1, TexelRun{0, uint32_t(count)});
        }
    };

    if (!linear) {
        for (int32_t y = area.m_top; y < area.m_bottom; ++y) {
            uint32_t row_index = 0;
            // The result is not checked here because the end rows passed the same test above.
            address(t_plane.at(0, y) >> texel_fraction_bits, uint32_t(height), sampler.m_address_v, row_index);
            const uint32_t* row = texels.row(row_index) + first_column;
            uint32_t* destination = target.row(uint32_t(y)) + area.m_left;
            ranges(row_index, -1);
            for (const TexelRun& range : m_ranges) {
                for (uint32_t i = range.m_begin; i < range.m_end; ++i) {
                    // Each pixel's texel is gathered through the column table from the row's
                    // texels starting at first_column.
                    m_source[i] = row[m_x0[i]];
                }
                finish(m_source.data() + range.m_begin, destination + range.m_begin, range.m_end - range.m_begin);
            }
        }
        return true;
    }

    // Bilinear: each row mixes two texture rows down over the columns it
    // reads (contiguous), then picks across from that mixed row.
    // Slack after the mixed columns lets the span loop read them sixteen at a time.
    m_mixed.resize(columns + 16);
    // These three values record which vertical mix m_mixed holds; -1 means none yet.
    int64_t mixed_upper = -1;
    int64_t mixed_lower = -1;
    uint32_t mixed_weight = 0;
    for (int32_t y = area.m_top; y < area.m_bottom; ++y) {
        const int64_t origin = bilinear_origin(t_plane.at(0, y));
        const uint32_t wy = bilinear_weight(origin);
        uint32_t upper_index = 0;
        uint32_t lower_index = 0;
        address(origin >> texel_fraction_bits, uint32_t(height), sampler.m_address_v, upper_index);
        address((origin >> texel_fraction_bits) + 1, uint32_t(height), sampler.m_address_v, lower_index);
        // With a vertical weight of 0 the lower row contributes nothing, so its runs are left out.
        ranges(upper_index, wy != 0 ? int64_t(lower_index) : -1);
        const uint32_t* mixed = texels.row(upper_index) + first_column;
        size_t readable = columns;
        // With a weight of 0 the upper row is read in place, and readable stays at the number of
        // table columns.
        if (wy != 0) {
            // The same rows and weight leave the same ranges, so the mixed row still holds.
            if (upper_index != mixed_upper || lower_index != mixed_lower || wy != mixed_weight) {
                for (const TexelRun& range : m_ranges) {
                    // With run skipping only the columns a range's pixels read are mixed, from the
                    // first pixel's x0 to the last pixel's x1 inclusive; otherwise every column is
                    // mixed.
                    const uint32_t from = skip_runs ? m_x0[range.m_begin] : 0;
                    const uint32_t to = skip_runs ? m_x1[range.m_end - 1] + 1 : uint32_t(columns);
                    vertical_mix_span(m_mixed.data() + from, texels.row(upper_index) + first_column + from,
                                      texels.row(lower_index) + first_column + from, to - from, wy);
                }
                mixed_upper = upper_index;
                mixed_lower = lower_index;
                mixed_weight = wy;
            }
            mixed = m_mixed.data();
            // readable takes in the slack after the mixed columns, which horizontal_mix_span may
            // read past the last column.
            readable = m_mixed.size();
        }
        uint32_t* destination = target.row(uint32_t(y)) + area.m_left;
        for (const TexelRun& range : m_ranges) {
            const size_t n = range.m_end - range.m_begin;
            horizontal_mix_span(m_source.data() + range.m_begin, mixed, readable, m_x0.data() + range.m_begin,
                                m_x1.data() + range.m_begin, m_wx.data() + range.m_begin, n);
            finish(m_source.data() + range.m_begin, destination + range.m_begin, n);
        }
    }
    return true;
}

} // namespace kq::graphics_soft_pc
