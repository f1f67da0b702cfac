// The fast paths against the general path: random quads of every kind the
// span loops handle (and some they must refuse), drawn by devices with the
// fast paths off, on, and on without bands of rows on helper threads; the
// frames must agree pixel for pixel.
#include <cmath>

#include "SoftDeviceFixture.h"

namespace {

using namespace kq::graphics;
using kq::test_support::first_difference;
using kq::test_support::Picture;
using kq::test_support::random_below;
using kq::test_support::SoftDeviceFixture;
using kq::test_support::Vertex;

float random_position(uint32_t limit)
{
    const float whole = float(random_below(limit)) - 10.0f;
    switch (random_below(5)) {
    case 0:
        return whole + float(random_below(256)) / 256.0f;
    case 1:
        return whole + float(random_below(1000)) / 1000.0f;
    case 2: // edges through pixel centres
        return whole;
    default:
        return whole - 0.5f;
    }
}

// One of the ten blend factor values from `rsv_blend_zero` upward.
int32_t random_factor()
{
    return rsv_blend_zero + int32_t(random_below(10));
}

void draw_random_scene(SoftDeviceFixture& f, uint32_t seed)
{
    // Reseeding makes each fixture given the same seed repeat the same texture contents and the
    // same sequence of draws.
    kq::csrand(seed);
    std::vector<std::shared_ptr<DeviceTexture>> textures;
    std::vector<std::pair<uint32_t, uint32_t>> sizes;
    // Six textures, 1 to 40 texels wide and 1 to 30 high, with texel kind 0, 1 or 2 by turns.
    for (int i = 0; i < 6; ++i) {
        const uint32_t width = 1 + random_below(40);
        const uint32_t height = 1 + random_below(30);
        textures.push_back(f.texture(width, height, SoftDeviceFixture::random_texels(width, height, i % 3)));
        sizes.emplace_back(width, height);
    }
    f.begin(0xFF000000u | random_below(0x1000000));
    for (int quad = 0; quad < 250; ++quad) {
        // `which` runs from 0 to 6, and 6 means no texture, so about one quad in seven is
        // untextured.
        const size_t which = random_below(uint32_t(textures.size()) + 1);
        const bool textured = which < textures.size();
        f.device().set_texture(textured ? textures[which] : nullptr, 0);
        f.modulate_texture();
        if (random_below(3) == 0) {
            // Stage 1 adds the texture factor.
            f.device().set_sampler_state(1, ssi_color_operation, ssv_operation_add);
            f.device().set_sampler_state(1, ssi_color_argument_1, ssv_current_value);
            f.device().set_sampler_state(1, ssi_color_argument_2, ssv_texture_factor);
            f.device().set_sampler_state(1, ssi_alpha_operation, ssv_operation_add);
            f.device().set_sampler_state(1, ssi_alpha_argument_1, ssv_current_value);
            f.device().set_sampler_state(1, ssi_alpha_argument_2, ssv_texture_factor);
            const float r = float(random_below(64)) / 255.0f;
            f.device().set_texture_factor(kq::image::Color4<float>(r, r / 2, 0.0f, float(random_below(2)) / 8.0f));
        } else {
            // When stage 1 is not used its operations are set to -1, so the add stage from an
            // earlier quad is not kept.
            f.device().set_sampler_state(1, ssi_color_operation, -1);
            f.device().set_sampler_state(1, ssi_alpha_operation, -1);
        }
        f.device().set_sampler_state(0, ssi_mag_filter, random_below(2) ? ssv_filter_linear : ssv_filter_point);
        f.device().set_sampler_state(0, ssi_min_filter, random_below(2) ? ssv_filter_linear : ssv_filter_point);
        f.device().set_sampler_state(0, ssi_address_u, int32_t(random_below(4)));
        f.device().set_sampler_state(0, ssi_address_v, int32_t(random_below(4)));
        // Address modes are raw values 0 to 3, and the border colour is any value below
        // 0x7FFFFFFF.
        f.device().set_sampler_state(0, ssi_border_color, int32_t(random_below(0x7FFFFFFF)));
        // Half the quads use source-alpha blending, a quarter draw unblended and a quarter get a
        // random factor pair.
        switch (random_below(4)) {
        case 0:
            f.device().set_render_state(rsi_alpha_blend_enable, rsv_false);
            break;
        case 1:
            f.blend(random_factor(), random_factor());
            break;
        default:
            f.blend(rsv_blend_source_alpha, rsv_blend_inverse_source_alpha);
            break;
        }
        if (random_below(4) == 0) {
            const int32_t left = int32_t(random_below(60));
            const int32_t top = int32_t(random_below(40));
            // Right and bottom are left or top plus 0 to 49 or 0 to 39, so a scissor may be empty
            // or reach past the frame.
            f.device().set_scissor_rect(left, top, left + int32_t(random_below(50)), top + int32_t(random_below(40)));
            f.device().set_render_state(rsi_scissor_test_enable, rsv_true);
        } else {
            f.device().set_render_state(rsi_scissor_test_enable, rsv_false);
        }

        const float x0 = random_position(90);
        const float y0 = random_position(60);
        const uint32_t width = 1 + random_below(45);
        const uint32_t height = 1 + random_below(35);
        // Untextured quads use 16 as a nominal size for the texture coordinate arithmetic.
        const float tw = textured ? float(sizes[which].first) : 16.0f;
        const float th = textured ? float(sizes[which].second) : 16.0f;
        float u0 = 0;
        float v0 = 0;
        float u1 = 1;
        float v1 = 1;
        switch (random_below(4)) {
        case 0: // one texel per pixel from a random texel
            u0 = float(random_below(uint32_t(tw))) / tw;
            v0 = float(random_below(uint32_t(th))) / th;
            // With tw 20 and width 10, u spans 0.5 from u0, so coordinates can pass 1 and reach
            // the address modes.
            u1 = u0 + float(width) / tw;
            v1 = v0 + float(height) / th;
            break;
        case 1: // any stretch, mirrored now and then
            // Each coordinate is chosen from -1 to 0.99, so u1 < u0 mirrors the quad.
            u0 = float(random_below(200)) / 100.0f - 1.0f;
            v0 = float(random_below(200)) / 100.0f - 1.0f;
            u1 = float(random_below(200)) / 100.0f - 1.0f;
            v1 = float(random_below(200)) / 100.0f - 1.0f;
            break;
        case 2: // scaled by a simple factor
            // The factors 0.5, 1, 1.5 and 2 give 2, 1, 2/3 and 1/2 pixels per texel.
            u1 = float(width) / tw * 0.5f * float(1 + random_below(4));
            v1 = float(height) / th * 0.5f * float(1 + random_below(4));
            break;
        default:
            break;
        }
        // White, black (shadows and text) or any colour, each with any alpha but white.
        const uint32_t kind = random_below(4);
        // Kinds 0 and 1 (half the quads) are opaque white. Kind 2 is black with a random alpha,
        // and kind 3 is any colour with any alpha.
        const uint32_t color = kind < 2    ? 0xFFFFFFFFu
                               : kind == 2 ? random_below(256) << 24
                                           : (random_below(0x1000000) | (random_below(256) << 24));
        std::vector<Vertex> vertices = SoftDeviceFixture::quad(x0, y0, x0 + float(width), y0 + float(height), u0, v0,
                                                               u1, v1, color);
        // A green third vertex (one quad in eight) makes the colour vary across the quad. Shifting
        // vertex 1 (one quad in ten) makes it no longer a rectangle. Both make quads the span
        // loops must refuse.
        if (random_below(8) == 0) {
            vertices[2].color = kq::test_support::vertex_color(0xFF00FF00u);
        }
        if (random_below(10) == 0) {
            vertices[1].x += 3.0f;
        }
        // Four index orders, splitting the quad along either diagonal and with both windings.
        static const std::vector<std::vector<uint16_t>> orders = {
            {0, 1, 2, 0, 2, 3}, {0, 2, 1, 0, 3, 2}, {0, 1, 3, 1, 2, 3}, {2, 3, 0, 2, 0, 1}};
        f.draw(vertices, orders[random_below(uint32_t(orders.size()))]);
    }
}

TEST(RasterizerFastPathTest, FastPathsGiveTheGeneralPathsPixels)
{
    uint64_t fast_rectangles = 0;
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // All three fixtures draw the same scene. The fast one uses three threads, the general one
        // has fast paths off, and `one_band` uses one thread. The fast picture is the reference
        // for both comparisons.
        SoftDeviceFixture fast(96, 64);
        SoftDeviceFixture general(96, 64);
        SoftDeviceFixture one_band(96, 64);
        fast.device().set_threads(3);
        general.device().set_threads(2);
        general.device().set_fast_paths(false);
        one_band.device().set_threads(1);
        draw_random_scene(fast, seed);
        draw_random_scene(general, seed);
        draw_random_scene(one_band, seed);
        const Picture picture = fast.end();
        EXPECT_EQ(first_difference(picture, general.end()), "");
        EXPECT_EQ(first_difference(picture, one_band.end()), "");
        fast_rectangles += fast.device().fast_rectangle_count();
        // With fast paths off, no quad may be counted as a fast rectangle.
        EXPECT_EQ(general.device().fast_rectangle_count(), 0u);
    }
    // Most quads qualify; the test is only worth something when they run.
    EXPECT_GT(fast_rectangles, 600u);
}

// Rows of long gaps of alpha 0 (holding colour) between visible runs whose
// borders are partly transparent; every seventh row is all alpha 0.
std::vector<uint32_t> gapped_texels(uint32_t width, uint32_t height)
{
    // `band = (x + 3y) % 26` repeats across each row and shifts three texels per row. Bands 0 to
    // 10 are an 11-texel gap of alpha 0, bands 12 to 24 are opaque, and bands 11 and 25 get alpha
    // 1 to 254. Row 0, for example: x 0 to 10 is transparent, 11 is partial, 12 to 24 is opaque
    // and 25 is partial. Gap texels still get random colour.
    std::vector<uint32_t> texels(size_t(width) * height);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t band = (x + 3 * y) % 26;
            uint32_t a = band < 11 || y % 7 == 3 ? 0 : 255;
            if (a != 0 && (band == 11 || band == 25)) {
                a = 1 + random_below(254);
            }
            texels[size_t(y) * width + x] = kq::test_support::argb(random_below(256), random_below(256),
                                                                   random_below(256), a);
        }
    }
    return texels;
}

TEST(RasterizerFastPathTest, SkippedTransparentRunsGiveTheGeneralPathsPixels)
{
    // Each case draws one quad twice, with fast paths on and then off, and the two pictures must
    // match.
    struct Case
    {
        const char* m_name;
        int32_t m_filter;
        float m_scale;    // pixels per texel
        float m_offset;   // texels, where the quad's first column samples
        float m_angle;    // degrees
        int32_t m_source; // blend factors
        int32_t m_destination;
        uint32_t m_color;
        bool m_additive;  // a texture factor with alpha added to every texel
        bool m_updated;   // drawn again after part of the texture is rewritten
    };
    const int32_t alpha = rsv_blend_source_alpha;
    const int32_t inverse = rsv_blend_inverse_source_alpha;
    const int32_t one = rsv_blend_one;
    const std::vector<Case> cases = {
        {"one to one, edges in gaps and runs",
         ssv_filter_point, 1.0f, 3.0f, 0, alpha, inverse, 0xFFFFFFFFu, false, false},
        {"one to one, vertex alpha", ssv_filter_point, 1.0f, 14.0f, 0, alpha, inverse, 0x80FFFFFFu, false, false},
        {"one to one, shadow", ssv_filter_point, 1.0f, 0.0f, 0, alpha, inverse, 0x80000000u, false, false},
        {"one to one, tinted", ssv_filter_point, 1.0f, 5.0f, 0, alpha, inverse, 0xFF4080C0u, false, false},
        {"bilinear shrunk, footprints across run ends",
         ssv_filter_linear, 0.78f, 0.3f, 0, alpha, inverse, 0xFFFFFFFFu, false, false},
        {"bilinear magnified", ssv_filter_linear, 3.0f, 9.5f, 0, alpha, inverse, 0xC0FFFFFFu, false, false},
        {"bilinear magnified twelve times, few columns",
         ssv_filter_linear, 12.0f, 20.5f, 0, alpha, inverse, 0xFFFFFFFFu, false, false},
        {"bilinear half a texel off", ssv_filter_linear, 1.0f, 10.5f, 0, alpha, inverse, 0xFFFFFFFFu, false, false},
        {"nearest stretched", ssv_filter_point, 1.6f, 2.0f, 0, alpha, inverse, 0xFFFFFFFFu, false, false},
        {"mirrored", ssv_filter_linear, -1.3f, 40.0f, 0, alpha, inverse, 0xFFFFFFFFu, false, false},
        {"adding source x alpha", ssv_filter_linear, 0.9f, 1.0f, 0, alpha, one, 0xFFFFFFFFu, false, false},
        {"additive blending shows the gaps' colour",
         ssv_filter_point, 1.0f, 0.0f, 0, one, one, 0xFFFFFFFFu, false, false},
        {"additive colour with alpha", ssv_filter_point, 1.0f, 0.0f, 0, alpha, inverse, 0xFFFFFFFFu, true, false},
        {"updated after upload", ssv_filter_point, 1.0f, 0.0f, 0, alpha, inverse, 0xFFFFFFFFu, false, true},
        {"updated after upload, bilinear", ssv_filter_linear, 0.8f, 0.0f, 0, alpha, inverse, 0xFFFFFFFFu, false, true},
        {"turned, nearest", ssv_filter_point, 1.0f, 0.0f, 27, alpha, inverse, 0xFFFFFFFFu, false, false},
        {"turned, bilinear, tinted", ssv_filter_linear, 1.2f, 0.0f, 200, alpha, inverse, 0xC0FF8040u, false, false},
    };
    const uint32_t width = 100;
    const uint32_t height = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        // Reseeding gives every case the same texels.
        kq::csrand(5);
        const std::vector<uint32_t> texels = gapped_texels(width, height);
        // Gaps opened in runs and runs put in gaps, over the middle rows.
        std::vector<uint8_t> update(size_t(width) * 10 * 4);
        for (size_t i = 0; i < update.size(); i += 4) {
            const bool visible = (i / 4) % 20 < 4;
            update[i] = 200;
            update[i + 1] = 100;
            update[i + 2] = 50;
            update[i + 3] = visible ? 255 : 0;
        }
        Picture pictures[2];
        uint64_t fast_rectangles = 0;
        for (const bool fast_paths : {true, false}) {
            SoftDeviceFixture f(96, 64);
            // One thread, so both runs go through a single band of rows.
            f.device().set_threads(1);
            f.device().set_fast_paths(fast_paths);
            auto texture = f.texture(width, height, texels);
            if (c.m_updated) {
                // Rows 10 to 19 are rewritten before drawing, so any data the fast path keeps
                // about the texture must follow the write.
                texture->lock(0, 10, width, 10, lm_write);
                texture->write_pixels(update.data(), 0, 0, width * 4, 0, 10, width, 10);
                texture->unlock();
            }
            f.begin(0xFF406080u);
            f.device().set_texture(texture, 0);
            f.modulate_texture();
            if (c.m_additive) {
                f.device().set_sampler_state(1, ssi_color_operation, ssv_operation_add);
                f.device().set_sampler_state(1, ssi_color_argument_1, ssv_current_value);
                f.device().set_sampler_state(1, ssi_color_argument_2, ssv_texture_factor);
                f.device().set_sampler_state(1, ssi_alpha_operation, ssv_operation_add);
                f.device().set_sampler_state(1, ssi_alpha_argument_1, ssv_current_value);
                f.device().set_sampler_state(1, ssi_alpha_argument_2, ssv_texture_factor);
                f.device().set_texture_factor(kq::image::Color4<float>(0.1f, 0.0f, 0.2f, 0.25f));
            }
            f.filter(c.m_filter);
            f.address(ssv_address_clamp);
            f.blend(c.m_source, c.m_destination);
            // The quad shows texels [offset, offset + 80 / scale) of each row, 50 rows of pixels high.
            const float pixels_wide = 80.0f;
            // The quad spans 80 / scale texels from `m_offset`. Scale 0.78 gives about 102.6
            // texels, past the 100-texel width, which clamp addressing catches. Scale -1.3 from
            // offset 40 gives u from 0.4 down to about -0.215, mirrored.
            const float u0 = c.m_offset / float(width);
            const float u1 = u0 + pixels_wide / c.m_scale / float(width);
            const float v1 = 50.0f / std::fabs(c.m_scale) / float(height);
            // Corners lie on half pixels, from (5.5, 3.5) to (85.5, 53.5).
            std::vector<Vertex> vertices =
                SoftDeviceFixture::quad(5.5f, 3.5f, 5.5f + pixels_wide, 53.5f, u0, 0.0f, u1, v1, c.m_color);
            if (c.m_angle != 0.0f) {
                // Turned cases rotate about (48, 30), the middle of the 96x64 frame.
                const float radians = c.m_angle * 3.14159265f / 180.0f;
                for (Vertex& vertex : vertices) {
                    const float x = vertex.x - 48.0f;
                    const float y = vertex.y - 30.0f;
                    vertex.x = 48.0f + x * std::cos(radians) - y * std::sin(radians);
                    vertex.y = 30.0f + x * std::sin(radians) + y * std::cos(radians);
                }
            }
            f.draw_quad(vertices);
            pictures[fast_paths ? 0 : 1] = f.end();
            fast_rectangles += f.device().fast_rectangle_count();
        }
        EXPECT_EQ(first_difference(pictures[0], pictures[1]), "");
        // Over both runs, an unturned quad must be counted as exactly one fast rectangle and a
        // turned quad as none.
        EXPECT_EQ(fast_rectangles, c.m_angle != 0.0f ? 0u : 1u);
    }
}

} // namespace
