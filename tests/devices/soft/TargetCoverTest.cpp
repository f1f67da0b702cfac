#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SoftDeviceFixture.h"
#include "kq/CRandom.h"
#include "kq/graphics/StateCodes.h"
#include "kq/image/Color4.h"
#include "support/Picture.h"

// A draw that covers the whole target hides what the frame drew before it:
// the device skips those draws, and the frame must stay as the general path
// (which skips nothing) draws it.

namespace {

using namespace kq::graphics;
using kq::test_support::first_difference;
using kq::test_support::Picture;
using kq::test_support::SoftDeviceFixture;
using kq::test_support::Vertex;

constexpr int32_t width = 40;
constexpr int32_t height = 30;

struct CoverCase
{
    const char* name;
    bool hides;
    // Draws the candidate over the busy frame (state left as the busy part set it).
    std::function<void(SoftDeviceFixture& f)> draw;
};

// Quads, text-like tinted ones and a scissored one, so a wrong skip shows.
void draw_busy_frame(SoftDeviceFixture& f)
{
    kq::csrand(5);
    const auto texture = f.texture(8, 8, SoftDeviceFixture::random_texels(8, 8, 2));
    f.device().set_texture(texture, 0);
    f.modulate_texture();
    f.blend(rsv_blend_source_alpha, rsv_blend_inverse_source_alpha);
    for (int i = 0; i < 12; ++i) {
        const float x = float(kq::test_support::random_below(width)) - 4.5f;
        const float y = float(kq::test_support::random_below(height)) - 4.5f;
        f.draw_quad(SoftDeviceFixture::quad(x, y, x + 14.0f, y + 9.0f, 0, 0, 1.7f, 1.1f,
                                            i % 3 == 0 ? 0xFF2040E0u : 0xFFFFFFFFu));
    }
}

std::vector<uint32_t> solid_texels(uint32_t count, uint32_t texel)
{
    return std::vector<uint32_t>(count, texel);
}

void opaque_quad(SoftDeviceFixture& f, float x0, float y0, float x1, float y1, uint32_t color = 0xFFFFFFFFu,
                 std::vector<uint16_t> order = {0, 1, 2, 0, 2, 3})
{
    f.device().set_texture(f.texture(4, 3, SoftDeviceFixture::random_texels(4, 3, 0)), 0);
    f.draw(SoftDeviceFixture::quad(x0, y0, x1, y1, 0, 0, 1, 1, color), order);
}

TEST(TargetCoverTest, DrawsUnderAWholeTargetCoverAreSkippedAndTheFrameStaysTheSame)
{
    const float right = float(width) - 0.5f;
    const float bottom = float(height) - 0.5f;
    const CoverCase cases[] = {
        {"opaque texture, 1:1 edges", true, [&](SoftDeviceFixture& f) { opaque_quad(f, -0.5f, -0.5f, right, bottom); }},
        {"small opaque texture stretched bilinear", true,
         [&](SoftDeviceFixture& f) {
             f.filter(ssv_filter_linear);
             opaque_quad(f, -0.5f, -0.5f, right, bottom);
         }},
        {"edges through the first pixel centres, as the game's layouts lie", true,
         [&](SoftDeviceFixture& f) { opaque_quad(f, 0.0f, 0.0f, float(width), float(height)); }},
        {"left edge past the first pixel centres", false,
         [&](SoftDeviceFixture& f) { opaque_quad(f, 0.01f, 0.0f, float(width), float(height)); }},
        {"beyond the target", true, [&](SoftDeviceFixture& f) { opaque_quad(f, -7.0f, -3.0f, right + 9, bottom + 2); }},
        {"triangles in another order", true,
         [&](SoftDeviceFixture& f) { opaque_quad(f, -0.5f, -0.5f, right, bottom, 0xFFFFFFFFu, {2, 3, 0, 2, 0, 1}); }},
        {"untextured opaque colour", true,
         [&](SoftDeviceFixture& f) {
             f.device().set_texture(nullptr, 0);
             f.draw_quad(SoftDeviceFixture::quad(-0.5f, -0.5f, right, bottom, 0, 0, 1, 1, 0xFF336699u));
         }},
        {"blending off, transparent texels", true,
         [&](SoftDeviceFixture& f) {
             f.device().set_render_state(rsi_alpha_blend_enable, rsv_false);
             f.device().set_texture(f.texture(2, 2, solid_texels(4, 0x00FF0000u)), 0);
             f.draw_quad(SoftDeviceFixture::quad(-0.5f, -0.5f, right, bottom, 0, 0, 1, 1));
         }},
        {"a clear of the whole target", true,
         [&](SoftDeviceFixture& f) { f.device().clear(cf_target, 1.0f, 0); }},
        {"one transparent texel", false,
         [&](SoftDeviceFixture& f) {
             std::vector<uint32_t> texels = solid_texels(12, 0xFF808080u);
             texels[5] = 0x00000000u;
             f.device().set_texture(f.texture(4, 3, texels), 0);
             f.draw_quad(SoftDeviceFixture::quad(-0.5f, -0.5f, right, bottom, 0, 0, 1, 1));
         }},
        {"vertex alpha 254", false,
         [&](SoftDeviceFixture& f) { opaque_quad(f, -0.5f, -0.5f, right, bottom, 0xFEFFFFFFu); }},
        {"right column uncovered", false,
         [&](SoftDeviceFixture& f) { opaque_quad(f, -0.5f, -0.5f, right - 1.0f, bottom); }},
        {"right edge through the last pixel centres", false,
         [&](SoftDeviceFixture& f) { opaque_quad(f, -0.5f, -0.5f, right - 0.5f, bottom); }},
        {"top row uncovered", false, [&](SoftDeviceFixture& f) { opaque_quad(f, -0.5f, 0.5f, right, bottom); }},
        {"scissored", false,
         [&](SoftDeviceFixture& f) {
             f.device().set_scissor_rect(0, 0, width, height - 2);
             f.device().set_render_state(rsi_scissor_test_enable, rsv_true);
             opaque_quad(f, -0.5f, -0.5f, right, bottom);
         }},
        {"one triangle culled", false,
         [&](SoftDeviceFixture& f) {
             f.device().set_render_state(rsi_cull_mode, rsv_cull_mode_cw);
             opaque_quad(f, -0.5f, -0.5f, right, bottom, 0xFFFFFFFFu, {0, 1, 2, 0, 3, 2});
         }},
        {"triangles not split along one diagonal", false,
         [&](SoftDeviceFixture& f) { opaque_quad(f, -0.5f, -0.5f, right, bottom, 0xFFFFFFFFu, {0, 1, 2, 0, 1, 3}); }},
        {"border colour beyond the texture", false,
         [&](SoftDeviceFixture& f) {
             f.address(ssv_address_border);
             f.device().set_texture(f.texture(4, 3, SoftDeviceFixture::random_texels(4, 3, 0)), 0);
             f.draw_quad(SoftDeviceFixture::quad(-0.5f, -0.5f, right, bottom, -0.5f, 0, 1, 1));
         }},
        {"stages taking alpha from a half-transparent texture factor", false,
         [&](SoftDeviceFixture& f) {
             f.device().set_sampler_state(0, ssi_alpha_argument_2, ssv_texture_factor);
             f.device().set_texture_factor(kq::image::Color4<float>(1.0f, 1.0f, 1.0f, 0.5f));
             opaque_quad(f, -0.5f, -0.5f, right, bottom);
         }},
        {"additive blending", false,
         [&](SoftDeviceFixture& f) {
             f.blend(rsv_blend_one, rsv_blend_one);
             opaque_quad(f, -0.5f, -0.5f, right, bottom);
         }},
    };
    for (const CoverCase& c : cases) {
        SCOPED_TRACE(c.name);
        SoftDeviceFixture skipping(width, height);
        SoftDeviceFixture general(width, height);
        general.device().set_fast_paths(false);
        for (SoftDeviceFixture* f : {&skipping, &general}) {
            f->begin(0xFF102030u);
            draw_busy_frame(*f);
            c.draw(*f);
            // Drawn after the cover: must show.
            f->device().set_render_state(rsi_scissor_test_enable, rsv_false);
            f->device().set_render_state(rsi_cull_mode, rsv_cull_mode_none);
            f->blend(rsv_blend_source_alpha, rsv_blend_inverse_source_alpha);
            f->device().set_texture(nullptr, 0);
            f->draw_quad(SoftDeviceFixture::quad(3.5f, 4.5f, 9.5f, 8.5f, 0, 0, 1, 1, 0xC0FF8000u));
        }
        const Picture picture = skipping.end();
        EXPECT_EQ(first_difference(picture, general.end()), "");
        // The clear and the twelve quads before the cover.
        EXPECT_EQ(skipping.device().hidden_command_count(), c.hides ? 13u : 0u);
        EXPECT_EQ(general.device().hidden_command_count(), 0u);
    }
}

} // namespace
