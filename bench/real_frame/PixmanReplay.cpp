/*
 * Replays a RealFrame with pixman for comparison. The constructor premultiplies each texture and
 * wraps it as a pixman image. It then turns every draw into Operation records ahead of time: a
 * whole-target fill for a clear, otherwise one composite per pair of triangles forming a quad.
 * frame() then only executes that list into m_target. add_quads() picks the operator from the
 * blend state, maps the clip and vertices through the uniform scale and centring offset, and
 * derives an affine target-to-texel transform from three corners. Solid colours are made on demand
 * and cached; the destructor releases every image.
 */
#include "PixmanReplay.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "kq/graphics/StateCodes.h"

namespace {

// Straight alpha to premultiplied with rounding: each colour channel becomes (v*a + 127)/255 and
// alpha is kept. For example, red 200 at alpha 128 gives 25727/255 = 100.
uint32_t premultiplied(uint32_t texel)
{
    const uint32_t a = texel >> 24;
    const auto c = [a](uint32_t v) { return (v * a + 127) / 255; };
    return (a << 24) | (c((texel >> 16) & 0xFF) << 16) | (c((texel >> 8) & 0xFF) << 8) | c(texel & 0xFF);
}

// Tolerance for treating a transform coefficient as exactly the value it is compared with.
bool near(double a, double b)
{
    return std::fabs(a - b) < 1e-3;
}

} // namespace

PixmanReplay::PixmanReplay(const RealFrame& frame, int32_t width, int32_t height)
    : m_frame(frame), m_width(width), m_height(height)
{
    // Fits 1024x768 into the target while keeping its aspect. At 1920x1080 the scale is min(1.875,
    // 1.40625) = 1.40625: the height fills 1080, and the width becomes 1440, leaving 240 on each
    // side.
    m_scale = std::min(float(width) / float(RealFrame::width), float(height) / float(RealFrame::height));
    // The extra 0.5*scale - 0.5 accounts for vertex pixel centres sitting at whole coordinates. At
    // 1920x1080 the offset is 240.203, so source edge -0.5 maps to 239.5, the left edge of target
    // pixel 240. At scale 1 both offsets are 0.
    m_offset_x = (float(width) - float(RealFrame::width) * m_scale) * 0.5f + 0.5f * m_scale - 0.5f;
    m_offset_y = (float(height) - float(RealFrame::height) * m_scale) * 0.5f + 0.5f * m_scale - 0.5f;
    // The target starts opaque black.
    m_target.assign(size_t(width) * size_t(height), 0xFF000000u);
    // The destination image wraps m_target's storage (stride width*4 bytes), so composites write
    // straight into m_target.
    m_destination = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, m_target.data(), width * 4);
    for (const FrameTexture& texture : frame.m_textures) {
        // The premultiplied copy must outlive the image that points at it. Growing m_pixels moves
        // the inner vectors but keeps their heap buffers, so earlier images stay valid.
        m_pixels.emplace_back(texture.m_texels.size());
        std::transform(texture.m_texels.begin(), texture.m_texels.end(), m_pixels.back().begin(), premultiplied);
        // Opaque textures use x8r8g8b8, so pixman ignores their alpha byte.
        m_images.push_back(pixman_image_create_bits(texture.m_opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8,
                                                    int(texture.m_width), int(texture.m_height),
                                                    m_pixels.back().data(), int(texture.m_width * 4)));
    }
    for (const FrameDraw& draw : frame.m_draws) {
        if (draw.m_clear) {
            Operation fill;
            fill.m_fill = true;
            // Alpha is forced to 0xFF so a clear always leaves opaque pixels. At replay the fill
            // covers the whole target regardless of the clip.
            fill.m_fill_color = draw.m_clear_color | 0xFF000000u;
            fill.m_width = width;
            fill.m_height = height;
            m_operations.push_back(fill);
            continue;
        }
        add_quads(draw);
    }
}

PixmanReplay::~PixmanReplay()
{
    for (pixman_image_t* image : m_images) {
        pixman_image_unref(image);
    }
    for (auto& entry : m_solids) {
        pixman_image_unref(entry.second);
    }
    pixman_image_unref(m_destination);
}

void PixmanReplay::add_quads(const FrameDraw& draw)
{
    using namespace kq::graphics;
    // Without blending, or with one/zero, the source replaces the target (SRC).
    // Source-alpha/inverse-source-alpha becomes OVER on the premultiplied texels. Any other pair
    // is treated as ADD.
    pixman_op_t op = PIXMAN_OP_OVER;
    if (!draw.m_blend_enabled
        || (draw.m_source_blend == rsv_blend_one && draw.m_destination_blend == rsv_blend_zero)) {
        op = PIXMAN_OP_SRC;
    } else if (!(draw.m_source_blend == rsv_blend_source_alpha
                 && draw.m_destination_blend == rsv_blend_inverse_source_alpha)) {
        op = PIXMAN_OP_ADD;
    }
    // An exact comparison: scaled is false only when the fit factor is exactly 1.
    const bool scaled = m_scale != 1.0f;
    const auto x_of = [&](const FrameVertex& v) { return double(v.m_x) * m_scale + m_offset_x; };
    const auto y_of = [&](const FrameVertex& v) { return double(v.m_y) * m_scale + m_offset_y; };
    // Maps a clip edge (an integer pixel boundary) into the target. The +0.5 - 0.5*scale undoes
    // the half-pixel term in the offset. At 1920x1080, clip 0 gives 240 and clip 1024 gives 1440 +
    // 240 = 1680.
    const auto edge = [&](int32_t v, float offset) {
        return int32_t(std::lround(float(v) * m_scale + offset + 0.5f - 0.5f * m_scale));
    };
    const int32_t clip_left = std::max(0, edge(draw.m_clip_left, m_offset_x));
    const int32_t clip_top = std::max(0, edge(draw.m_clip_top, m_offset_y));
    const int32_t clip_right = std::min(m_width, edge(draw.m_clip_right, m_offset_x));
    const int32_t clip_bottom = std::min(m_height, edge(draw.m_clip_bottom, m_offset_y));

    // Indices are taken six at a time, one quad per step; an odd final triangle is counted after
    // the loop.
    for (size_t k = 0; k + 5 < draw.m_indices.size() + 0; k += 6) {
        // Two triangles sharing an edge: four distinct corners.
        std::array<uint16_t, 4> corners{};
        size_t count = 0;
        // Collects the distinct corners. A fifth distinct index stops the scan with count 5.
        // Triangles sharing only one corner, and degenerate pairs with three distinct corners,
        // both fail the count != 4 test.
        for (size_t c = 0; c < 6; ++c) {
            const uint16_t index = draw.m_indices[k + c];
            if (std::find(corners.begin(), corners.begin() + count, index) == corners.begin() + count) {
                if (count == 4) {
                    count = 5;
                    break;
                }
                corners[count++] = index;
            }
        }
        if (count != 4) {
            m_skipped_triangles += 2;
            continue;
        }
        // a, b and c are the first three distinct corners, i.e. the first triangle, and they
        // define the affine map. The composite itself covers the bounding box of all four corners.
        const FrameVertex& a = draw.m_vertices[corners[0]];
        const FrameVertex& b = draw.m_vertices[corners[1]];
        const FrameVertex& c = draw.m_vertices[corners[2]];
        double min_x = 1e9, min_y = 1e9, max_x = -1e9, max_y = -1e9;
        for (const uint16_t index : corners) {
            const FrameVertex& v = draw.m_vertices[index];
            min_x = std::min(min_x, x_of(v));
            max_x = std::max(max_x, x_of(v));
            min_y = std::min(min_y, y_of(v));
            max_y = std::max(max_y, y_of(v));
        }
        Operation operation;
        operation.m_op = op;
        // Pixels whose centres lie inside (top-left rule).
        operation.m_x = std::max(clip_left, int32_t(std::ceil(min_x)));
        operation.m_y = std::max(clip_top, int32_t(std::ceil(min_y)));
        // Right and bottom are exclusive: a max_x of 20.0 gives ceil 20, leaving out pixel 20
        // whose centre lies on the edge, while 20.3 gives 21 and includes it.
        operation.m_width = std::min(clip_right, int32_t(std::ceil(max_x))) - operation.m_x;
        operation.m_height = std::min(clip_bottom, int32_t(std::ceil(max_y))) - operation.m_y;
        // A quad fully outside the clip, or thinner than one pixel centre, produces no operation.
        if (operation.m_width <= 0 || operation.m_height <= 0) {
            continue;
        }
        // Only the first corner's colour is used, so the whole quad is drawn in one colour.
        const uint32_t color = a.m_color;
        if (draw.m_texture < 0) {
            // An untextured quad is a solid fill of its colour over the box.
            operation.m_source = solid(color);
            m_operations.push_back(operation);
            continue;
        }
        operation.m_source = m_images[size_t(draw.m_texture)];
        if ((color & 0xFFFFFFu) != 0xFFFFFFu) {
            // A tinted quad (text): the colour through the texture's alpha,
            // exact for the white glyph textures that use it.
            operation.m_texture_as_mask = true;
            operation.m_mask = operation.m_source;
            operation.m_source = solid(color);
        } else if (color != 0xFFFFFFFFu) {
            // A fading quad: the texture through the colour's alpha.
            operation.m_mask = solid(color);
        }
        const FrameTexture& texture = m_frame.m_textures[size_t(draw.m_texture)];
        const double tw = double(texture.m_width);
        const double th = double(texture.m_height);
        // The affine map from target pixels to texels through three corners:
        // texel = m * (x, y, 1).
        const double x0 = x_of(a), y0 = y_of(a), x1 = x_of(b), y1 = y_of(b), x2 = x_of(c), y2 = y_of(c);
        const double det = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
        // Collinear first-triangle corners have no unique affine map, so the whole quad counts as
        // two skipped triangles.
        if (std::fabs(det) < 1e-9) {
            m_skipped_triangles += 2;
            continue;
        }
        // Cramer's rule on differences from corner a. out[0] and out[1] are the texel change per
        // target pixel in x and y, and out[2] is the texel at target (0, 0). For an unscaled quad
        // at x 100..164 with u 0..1 over 64 texels: mu = {1, 0, -100}.
        const auto solve = [&](double t0, double t1, double t2, double out[3]) {
            out[0] = ((t1 - t0) * (y2 - y0) - (t2 - t0) * (y1 - y0)) / det;
            out[1] = ((x1 - x0) * (t2 - t0) - (x2 - x0) * (t1 - t0)) / det;
            out[2] = t0 - out[0] * x0 - out[1] * y0;
        };
        double mu[3];
        double mv[3];
        solve(double(a.m_u) * tw, double(b.m_u) * tw, double(c.m_u) * tw, mu);
        solve(double(a.m_v) * th, double(b.m_v) * th, double(c.m_v) * th, mv);
        // pixman's pixel centres lie at +0.5 in both spaces: the device's
        // target pixel i (centre i) is pixman's i + 0.5.
        const double cu = mu[2] - 0.5 * mu[0] - 0.5 * mu[1];
        const double cv = mv[2] - 0.5 * mv[0] - 0.5 * mv[1];
        // Padding clamps to edge texels. A wrap on either axis makes both axes repeat.
        const bool clamp = draw.m_address_u != ssv_address_wrap && draw.m_address_v != ssv_address_wrap;
        operation.m_repeat = clamp ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NORMAL;
        // The linear part is the identity and the translation is whole, so the texture is a plain
        // offset of the target.
        if (!scaled && near(mu[0], 1) && near(mu[1], 0) && near(mv[0], 0) && near(mv[1], 1)
            && near(mu[2], std::round(mu[2])) && near(mv[2], std::round(mv[2]))) {
            // Texel for pixel: a plain offset, pixman's fastest form.
            operation.m_source_x = operation.m_x + int32_t(std::lround(mu[2]));
            operation.m_source_y = operation.m_y + int32_t(std::lround(mv[2]));
            // With no repeat, pixman reads anything outside the texture as transparent.
            operation.m_repeat = PIXMAN_REPEAT_NONE;
        } else {
            operation.m_transformed = true;
            pixman_transform_init_identity(&operation.m_transform);
            operation.m_transform.matrix[0][0] = pixman_double_to_fixed(mu[0]);
            operation.m_transform.matrix[0][1] = pixman_double_to_fixed(mu[1]);
            operation.m_transform.matrix[0][2] = pixman_double_to_fixed(cu);
            operation.m_transform.matrix[1][0] = pixman_double_to_fixed(mv[0]);
            operation.m_transform.matrix[1][1] = pixman_double_to_fixed(mv[1]);
            operation.m_transform.matrix[1][2] = pixman_double_to_fixed(cv);
            // Scaled output is always bilinear; at 1:1 the filter follows the draw's magnification
            // filter only.
            const bool linear = scaled || draw.m_mag_filter == ssv_filter_linear;
            operation.m_filter = linear ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST;
            // The transform maps absolute target coordinates, so the source origin equals the
            // destination origin.
            operation.m_source_x = operation.m_x;
            operation.m_source_y = operation.m_y;
        }
        m_operations.push_back(operation);
    }
    // An odd triangle count leaves one unpaired triangle at the end, counted as skipped.
    m_skipped_triangles += (draw.m_indices.size() / 3) % 2;
}

void PixmanReplay::frame()
{
    for (const Operation& operation : m_operations) {
        if (operation.m_fill) {
            // A fill ignores the clip and replaces every pixel of the target.
            std::fill(m_target.begin(), m_target.end(), operation.m_fill_color);
            continue;
        }
        // One image is shared by many operations with different settings, so the transform, filter
        // and repeat are set again before each composite. They go on whichever image holds the
        // texture.
        pixman_image_t* texture = operation.m_texture_as_mask ? operation.m_mask : operation.m_source;
        pixman_image_set_transform(texture, operation.m_transformed ? &operation.m_transform : nullptr);
        pixman_image_set_filter(texture, operation.m_filter, nullptr, 0);
        pixman_image_set_repeat(texture, operation.m_repeat);
        if (operation.m_texture_as_mask) {
            // In mask mode the source is a solid colour, so its origin is 0, 0 and the texture
            // coordinates go to the mask.
            pixman_image_composite32(operation.m_op, operation.m_source, operation.m_mask, m_destination, 0, 0,
                                     operation.m_source_x, operation.m_source_y, operation.m_x, operation.m_y,
                                     operation.m_width, operation.m_height);
        } else {
            pixman_image_composite32(operation.m_op, operation.m_source, operation.m_mask, m_destination,
                                     operation.m_source_x, operation.m_source_y, 0, 0, operation.m_x, operation.m_y,
                                     operation.m_width, operation.m_height);
        }
    }
}

// The cache is keyed on the straight-alpha colour and searched linearly, so each distinct colour
// creates one solid image for the replay's lifetime.
pixman_image_t* PixmanReplay::solid(uint32_t color)
{
    for (auto& entry : m_solids) {
        if (entry.first == color) {
            return entry.second;
        }
    }
    const uint32_t p = premultiplied(color);
    // Multiplying by 257 widens 8 bits to 16 exactly: 0xFF becomes 0xFFFF and 0x80 becomes 0x8080.
    pixman_color_t c{uint16_t(((p >> 16) & 0xFF) * 257), uint16_t(((p >> 8) & 0xFF) * 257),
                     uint16_t((p & 0xFF) * 257), uint16_t((p >> 24) * 257)};
    pixman_image_t* image = pixman_image_create_solid_fill(&c);
    m_solids.emplace_back(color, image);
    return image;
}
