/*
 * Rebuilds what a mini-game should show from its own textures, then compares crops of the captured
 * frame against that picture. The background texture comes first, and each loose piece or stone is
 * drawn over it where its holder stands. `draw_over` copies only fully opaque texels.
 * `opaque_copy` forces the alpha byte of both pictures so that only colour is compared. The scene
 * has the plane's size, so a frame column equals the scene column plus `plane_x`.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MiniGameSupport.h"
#include "ho_game/minigames/FifteensLevelScreen.h"
#include "ho_game/minigames/StatueLevelScreen.h"
#include "ho_game/minigames/StatuePiece.h"
#include "kq/base_game/AnimatedControl.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/DraggingControl.h"
#include "support/Picture.h"

using kq::ho_game::FifteensLevelScreen;
using kq::ho_game::StatueLevelScreen;
using kq::test_support::MiniGameGame;
using kq::test_support::Picture;
using kq::test_support::crop;
using kq::test_support::texture_picture;

namespace {

// `plane_x` is 224, since the 800-wide plane stands against the right edge of a 1024-wide frame.
constexpr uint32_t opaque = 0xFF000000u;
// Where the plane stands on the screen.
constexpr uint32_t plane_x = 1024 - 800;

// The picture's opaque texels drawn over the scene at (x, y); clear ones leave it.
void draw_over(Picture& scene, const Picture& picture, int32_t x, int32_t y)
{
    // An `ASSERT` inside a helper returns only from the helper, which is why it returns void. An
    // empty picture draws nothing.
    ASSERT_GT(picture.m_width, 0u);
    for (uint32_t j = 0; j < picture.m_height; ++j) {
        for (uint32_t i = 0; i < picture.m_width; ++i) {
            const uint32_t texel = picture.at(i, j);
            const int32_t sx = x + int32_t(i);
            const int32_t sy = y + int32_t(j);
            // Only texels with alpha 0xFF are copied; partly clear ones and any that fall off the
            // scene, including at negative positions, are skipped.
            if ((texel >> 24) == 0xFF && sx >= 0 && sy >= 0 && uint32_t(sx) < scene.m_width &&
                uint32_t(sy) < scene.m_height) {
                // Row-major order: in the 800-wide scene, point (3, 2) is index 2 * 800 + 3 =
                // 1603.
                scene.m_pixels[size_t(sy) * scene.m_width + size_t(sx)] = texel;
            }
        }
    }
}

Picture opaque_copy(Picture picture)
{
    for (uint32_t& pixel : picture.m_pixels) {
        // Without this, a difference in alpha alone would fail the comparison.
        pixel |= opaque;
    }
    return picture;
}

int32_t pixel_x_of(const kq::user_interface::BaseControl& control)
{
    // `e41` and `e42` hold the control's x and y in its parent, truncated to whole pixels.
    return int32_t(control.local_transform().e41);
}

int32_t pixel_y_of(const kq::user_interface::BaseControl& control)
{
    return int32_t(control.local_transform().e42);
}

} // namespace

// The statue at rest with its motes held transparent: left and right of the
// statue, below the lights, the wall and the loose pieces as generated.
TEST(MiniGameGoldenFrame, TheStatueAtRest)
{
    MiniGameGame game;
    ASSERT_TRUE(game.start());
    const auto level = game.push<StatueLevelScreen>();
    // Motes are stopped at time 0 and reapplied so that they hold still; otherwise the frame would
    // change from one capture to the next.
    game.m_game.run_for(1.0);
    for (const auto& child : level->m_background_plane->children()) {
        if (const auto particles = std::dynamic_pointer_cast<kq::base_game::AnimatedControl>(child)) {
            if (child->m_name == "particles" && particles->m_animation) {
                particles->m_animation->m_is_playing = false;
                particles->m_animation->m_time = 0.0f;
                particles->m_animation->apply(0.0f);
            }
        }
    }
    // One more step redraws the frame with the stopped particles.
    game.m_game.step();

    Picture scene = texture_picture("statue_background.png");
    ASSERT_EQ(scene.m_width, 800u);
    for (const auto& entry : level->m_pieces) {
        const auto& holder = *level->m_holders.at(entry.first);
        // Holder positions are relative to the plane, and the scene is plane-sized.
        draw_over(scene, texture_picture("statue_loose_" + entry.first + ".png"), pixel_x_of(holder),
                  pixel_y_of(holder));
    }
    const Picture frame = opaque_copy(game.m_game.capture_frame());
    const Picture expected = opaque_copy(scene);
    // Columns 300 to 599 of the plane, where the statue stands, are left out. Rows 220 to 767 are
    // compared on both sides.
    kq::test_support::expect_same_picture(crop(frame, plane_x, 220, 300, 548), crop(expected, 0, 220, 300, 548),
                                          "left of the statue");
    kq::test_support::expect_same_picture(crop(frame, plane_x + 600, 220, 160, 548),
                                          crop(expected, 600, 220, 160, 548), "right of the statue");
}

// The fifteen at rest: the board with every stone where its holder stands, the note not shown.
TEST(MiniGameGoldenFrame, TheFifteenAtRest)
{
    MiniGameGame game;
    ASSERT_TRUE(game.start());
    const auto level = game.push<FifteensLevelScreen>();
    game.m_game.run_for(1.0);

    Picture scene = texture_picture("fifteen_background.png");
    ASSERT_EQ(scene.m_width, 800u);
    // The board is drawn at (212, 284) in plane coordinates, under the stones.
    draw_over(scene, texture_picture("fifteen_board.png"), 212, 284);
    for (const auto& entry : level->m_stones) {
        draw_over(scene, texture_picture("fifteen_" + entry.first + ".png"), pixel_x_of(*entry.second.m_holder),
                  pixel_y_of(*entry.second.m_holder));
    }
    const Picture frame = opaque_copy(game.m_game.capture_frame());
    // Compares plane rows 100 to 767 across the full width.
    kq::test_support::expect_same_picture(crop(frame, plane_x, 100, 800, 668), crop(opaque_copy(scene), 0, 100, 800, 668),
                                          "fifteen board");
}
