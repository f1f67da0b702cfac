/*
 * Starts a game at its main menu with custom cursors off, begins a new game, opens level_1 and
 * lets it run half a second. It then compares two regions of the captured frame with stored
 * textures: the scene area with a generated backdrop picture, and the Done button area with its
 * button picture. Between steps, play_on drives the game through each change the ChangeLog
 * records.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PlayThroughGame.h"
#include "kq/image/Image.h"
#include "kq/resource_manager/BaseResourceStreamManager.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "support/Picture.h"

namespace {

using kq::test_support::ChangeLog;
using kq::test_support::GameHarness;
using kq::test_support::Picture;
using kq::test_support::crop;
using kq::test_support::texture_picture;

} // namespace

// A stand-in at rest: its scene right of the level menu as generated, above
// the label (nothing of its own over it), and its Done button in place.
TEST(StandInFrame, AStandInAtRestDrawsItsSceneAsGenerated)
{
    GameHarness game;
    ASSERT_TRUE(kq::test_support::start_at_main_menu(
        game, kq::test_support::play_settings({{"config", "system.custom_cursors", "false"}})));
    auto& screen = kq::test_support::counting(game);
    ChangeLog log(game);
    screen.new_game(true);
    ASSERT_TRUE(kq::test_support::play_on(game, log));
    screen.start_level("level_1");
    ASSERT_TRUE(kq::test_support::play_on(game, log));
    ASSERT_EQ(kq::test_support::top_screen(game)->m_name, "level_1");
    game.run_for(0.5);

    const Picture frame = game.capture_frame();
    // Both pictures must be 1024 wide so the crop at x 220, width 804, ends exactly on their right
    // edge (220 + 804 = 1024).
    ASSERT_EQ(frame.m_width, 1024u);
    const Picture back = texture_picture("stand_in_level_back.png");
    ASSERT_EQ(back.m_width, 1024u);
    kq::test_support::expect_same_picture(crop(frame, 220, 16, 804, 384), crop(back, 220, 16, 804, 384),
                                          "stand-in scene");
    // The button region, 200 by 70 at (412, 620), is compared with the whole stored button
    // texture.
    kq::test_support::expect_same_picture(crop(frame, 412, 620, 200, 70), texture_picture("stand_in_done.png"),
                                          "stand-in done button");
}
