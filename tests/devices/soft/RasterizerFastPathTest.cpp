// The fast paths against the general path: random quads of every kind the
// span loops handle (and some they must refuse), drawn by devices with the
// fast paths off, on, and on without bands of rows on helper threads; the
// frames must agree pixel for pixel.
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

int32_t random_factor()
{
    return rsv_blend_zero + int32_t(random_below(10));
}

void draw_random_scene(SoftDeviceFixture& f, uint32_t seed)
{
    kq::csrand(seed);
    std::vector<std::shared_ptr<DeviceTexture>> textures;
    std::vector<std::pair<uint32_t, uint32_t>> sizes;
    for (int i = 0; i < 6; ++i) {
        const uint32_t width = 1 + random_below(40);
        const uint32_t height = 1 + random_below(30);
        textures.push_back(f.texture(width, height, SoftDeviceFixture::random_texels(width, height, i % 3)));
        sizes.emplace_back(width, height);
    }
    f.begin(0xFF000000u | random_below(0x1000000));
    for (int quad = 0; quad < 250; ++quad) {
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
            f.device().set_sampler_state(1, ssi_color_operation, -1);
            f.device().set_sampler_state(1, ssi_alpha_operation, -1);
        }
        f.device().set_sampler_state(0, ssi_mag_filter, random_below(2) ? ssv_filter_linear : ssv_filter_point);
        f.device().set_sampler_state(0, ssi_min_filter, random_below(2) ? ssv_filter_linear : ssv_filter_point);
        f.device().set_sampler_state(0, ssi_address_u, int32_t(random_below(4)));
        f.device().set_sampler_state(0, ssi_address_v, int32_t(random_below(4)));
        f.device().set_sampler_state(0, ssi_border_color, int32_t(random_below(0x7FFFFFFF)));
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
            f.device().set_scissor_rect(left, top, left + int32_t(random_below(50)), top + int32_t(random_below(40)));
            f.device().set_render_state(rsi_scissor_test_enable, rsv_true);
        } else {
            f.device().set_render_state(rsi_scissor_test_enable, rsv_false);
        }

        const float x0 = random_position(90);
        const float y0 = random_position(60);
        const uint32_t width = 1 + random_below(45);
        const uint32_t height = 1 + random_below(35);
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
            u1 = u0 + float(width) / tw;
            v1 = v0 + float(height) / th;
            break;
        case 1: // any stretch, mirrored now and then
            u0 = float(random_below(200)) / 100.0f - 1.0f;
            v0 = float(random_below(200)) / 100.0f - 1.0f;
            u1 = float(random_below(200)) / 100.0f - 1.0f;
            v1 = float(random_below(200)) / 100.0f - 1.0f;
            break;
        case 2: // scaled by a simple factor
            u1 = float(width) / tw * 0.5f * float(1 + random_below(4));
            v1 = float(height) / th * 0.5f * float(1 + random_below(4));
            break;
        default:
            break;
        }
        // White, black (shadows and text) or any colour, each with any alpha but white.
        const uint32_t kind = random_below(4);
        const uint32_t color = kind < 2    ? 0xFFFFFFFFu
                               : kind == 2 ? random_below(256) << 24
                                           : (random_below(0x1000000) | (random_below(256) << 24));
        std::vector<Vertex> vertices = SoftDeviceFixture::quad(x0, y0, x0 + float(width), y0 + float(height), u0, v0,
                                                               u1, v1, color);
        if (random_below(8) == 0) {
            vertices[2].color = kq::test_support::vertex_color(0xFF00FF00u);
        }
        if (random_below(10) == 0) {
            vertices[1].x += 3.0f;
        }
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
        EXPECT_EQ(general.device().fast_rectangle_count(), 0u);
    }
    // Most quads qualify; the test is only worth something when they run.
    EXPECT_GT(fast_rectangles, 600u);
}

} // namespace
