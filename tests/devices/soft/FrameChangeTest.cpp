/*
 * Checks two helpers the software device uses to describe a frame's commands. A frame observer
 * overwrites `bounds` with `command_bounds` of each frame's last command, and then every pixel
 * that changed from the clear colour must fall inside that rectangle. The second test builds
 * commands by hand and checks that `same_command` notices changes to fields the rasteriser reads
 * and ignores changes to fields it does not read.
 */
#include <cmath>
#include <functional>

#include "SoftDeviceFixture.h"
#include "kq/graphics_soft_pc/FrameChange.h"

namespace {

using kq::graphics_soft_pc::ClipRect;
using kq::graphics_soft_pc::FrameCommand;
using kq::test_support::random_below;
using kq::test_support::SoftDeviceFixture;
using kq::test_support::Vertex;

// Corners on whole pixels, on pixel edges and in between, straight and
// turned, inside the target, across its sides and under a scissor: every
// pixel a quad draws lies inside its command's bounds.
TEST(FrameChangeTest, BoundsHoldEveryPixelACommandDraws)
{
    SoftDeviceFixture f(64, 48);
    ClipRect bounds;
    // Only the last command, the quad, is kept. Indexing `count - 1` relies on each frame passing
    // at least one command.
    f.device().set_frame_observer([&](const FrameCommand* commands, size_t count) {
        bounds = kq::graphics_soft_pc::command_bounds(commands[count - 1], 64, 48);
    });
    for (int i = 0; i < 400; ++i) {
        // Quarter pixels, so corners fall on pixel centres and edges often.
        const auto coordinate = [](uint32_t range) { return float(int(random_below(range * 4)) - 40) / 4.0f; };
        const float x = coordinate(64);
        const float y = coordinate(48);
        // Sides run from 0.25 to 20 pixels in quarter steps.
        const float width = float(1 + random_below(80)) / 4.0f;
        const float height = float(1 + random_below(80)) / 4.0f;
        // Even quads stay axis-aligned. Odd ones turn by 0 to 6.27 radians, almost a full turn.
        const float angle = i % 2 == 0 ? 0.0f : float(random_below(628)) / 100.0f;
        // Every fifth quad (0, 5, 10, ...) is scissored, so both straight and turned quads meet
        // the scissor.
        const bool scissor = i % 5 == 0;
        // The quad is built at the origin, so it turns about its corner at (0, 0) and is then
        // moved to (x, y).
        std::vector<Vertex> corners = SoftDeviceFixture::quad(0, 0, width, height, 0, 0, 1, 1);
        for (Vertex& v : corners) {
            // The old x is kept because `v.x` is overwritten before the y formula needs it.
            const float vx = v.x;
            v.x = x + vx * std::cos(angle) - v.y * std::sin(angle);
            v.y = y + vx * std::sin(angle) + v.y * std::cos(angle);
        }
        f.begin(0xFF000000u);
        if (scissor) {
            f.device().set_render_state(kq::graphics::rsi_scissor_test_enable, kq::graphics::rsv_true);
            f.device().set_scissor_rect(10, 8, 40, 30);
        }
        f.draw_quad(corners);
        // The scissor is switched off after every draw, so a quad meant to be unscissored never
        // inherits the previous quad's rectangle.
        f.device().set_render_state(kq::graphics::rsi_scissor_test_enable, kq::graphics::rsv_false);
        const kq::test_support::Picture picture = f.end();
        for (uint32_t py = 0; py < 48; ++py) {
            for (uint32_t px = 0; px < 64; ++px) {
                if (picture.at(px, py) != 0xFF000000u) {
                    // Right and bottom are exclusive edges.
                    ASSERT_TRUE(int32_t(px) >= bounds.m_left && int32_t(px) < bounds.m_right
                                && int32_t(py) >= bounds.m_top && int32_t(py) < bounds.m_bottom)
                        << "quad " << i << " drew " << px << ", " << py << " outside " << bounds.m_left << ", "
                        << bounds.m_top << " - " << bounds.m_right << ", " << bounds.m_bottom;
                }
            }
        }
        // An empty rectangle is not compared with the scissor 10, 8 to 40, 30.
        if (scissor && !bounds.empty()) {
            EXPECT_TRUE(bounds.m_left >= 10 && bounds.m_top >= 8 && bounds.m_right <= 40 && bounds.m_bottom <= 30)
                << bounds.m_left << ", " << bounds.m_top << " - " << bounds.m_right << ", " << bounds.m_bottom;
        }
    }
}

// A recorded command is reused frame after frame and keeps fields its
// present use does not set: only fields the rasteriser reads tell two
// commands apart.
TEST(FrameChangeTest, CommandsDifferOnlyInWhatTheRasteriserReads)
{
    // A clear covering the whole 64x48 frame, and below it a one-triangle draw with a single
    // multiply stage.
    FrameCommand clear;
    clear.m_clear = true;
    clear.m_clear_color = 0xFF102030u;
    clear.m_clip = ClipRect{0, 0, 64, 48};
    FrameCommand staged;
    staged.m_clip = clear.m_clip;
    staged.m_vertices.resize(3);
    staged.m_indices = {0, 1, 2};
    staged.m_shading.m_use_stages = true;
    staged.m_shading.m_stage_count = 1;
    staged.m_shading.m_stages[0].m_color_operation = kq::graphics::ssv_operation_multiply;
    // `command` is a reference to one of the two commands above. `read` says whether the
    // rasteriser reads the field that `change` alters.
    struct Case
    {
        const char* name;
        const FrameCommand& command;
        std::function<void(FrameCommand&)> change;
        bool read;
    };
    // The first five cases touch fields a clear ignores, a stage past `m_stage_count`, or a
    // sampler with no bound texture. The last four touch fields the rasteriser reads.
    const std::vector<Case> cases = {
        {"a clear's blending", clear, [](FrameCommand& c) { c.m_blend.m_enabled = true; }, false},
        {"a clear's culling", clear, [](FrameCommand& c) { c.m_cull_mode = 2; }, false},
        {"a clear's shading", clear, [](FrameCommand& c) { c.m_shading.m_additive = 5; }, false},
        {"a stage past the count", staged, [](FrameCommand& c) { c.m_shading.m_stages[3].m_color_operation = 4; },
         false},
        {"the sampler of no texture", staged,
         [](FrameCommand& c) { c.m_shading.m_textures[0].m_sampler.m_mag_filter = 2; }, false},
        {"a clear's colour", clear, [](FrameCommand& c) { c.m_clear_color = 0xFF102031u; }, true},
        {"a clear's clip", clear, [](FrameCommand& c) { c.m_clip.m_right = 63; }, true},
        {"a stage within the count", staged,
         [](FrameCommand& c) { c.m_shading.m_stages[0].m_color_arguments[2] = kq::graphics::ssv_texture_factor; },
         true},
        {"a draw's blending", staged, [](FrameCommand& c) { c.m_blend.m_source = 3; }, true},
    };
    for (const Case& c : cases) {
        // The change is made on a copy, so the original stays as the reference.
        FrameCommand changed = c.command;
        c.change(changed);
        // The commands must compare unequal exactly when the altered field is read.
        EXPECT_EQ(kq::graphics_soft_pc::same_command(c.command, changed), !c.read) << c.name;
    }
}

} // namespace
