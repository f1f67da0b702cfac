#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PlayThroughGame.h"
#include "ho_game/levels/ItemsContainer.h"
#include "ho_game/levels/SimpleItem.h"
#include "kq/image/Image.h"
#include "kq/resource_manager/BaseResourceStreamManager.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/user_interface/TrueTypeTextControl.h"
#include "support/Picture.h"
#include "support/StandInLevelScreen.h"

namespace {

using kq::test_support::ChangeLog;
using kq::test_support::GameHarness;
using kq::test_support::Picture;
using kq::test_support::crop;
using kq::test_support::texture_picture;

// Every level class has its screen and the game has no stand-in: the
// tests put one in the garage's slot themselves.
void start_stand_in(kq::ho_game::GameScreen& screen)
{
    auto& pending = screen.m_pending_level_screens["level_4"];
    ASSERT_FALSE(pending.empty());
    pending.front() = std::make_shared<kq::test_support::StandInLevelScreen>(
        screen.context(), "level_4", "GarageHOLevelScreen", "ho_level_1", &screen);
    screen.start_level("level_4");
}

} // namespace

// A stand-in at rest: its scene right
// of the level menu as generated, above the label (nothing of its own over
// it), and its Done button in place.
TEST(StandInFrame, AStandInAtRestDrawsItsSceneAsGenerated)
{
    GameHarness game;
    ASSERT_TRUE(
        game.start_at_main_menu(kq::test_support::play_settings({{"config", "system.custom_cursors", "false"}})));
    auto& screen = kq::test_support::counting(game);
    ChangeLog log(game);
    screen.new_game(true);
    ASSERT_TRUE(kq::test_support::play_on(game, log));
    start_stand_in(screen);
    ASSERT_TRUE(kq::test_support::play_on(game, log));
    ASSERT_EQ(kq::test_support::top_screen(game)->m_name, "level_4");
    game.run_for(0.5);

    const Picture frame = game.capture_frame();
    ASSERT_EQ(frame.m_width, 1024u);
    const Picture back = texture_picture("stand_in_level_back.png");
    ASSERT_EQ(back.m_width, 1024u);
    kq::test_support::expect_same_picture(crop(frame, 220, 16, 804, 384), crop(back, 220, 16, 804, 384),
                                          "stand-in scene");
    kq::test_support::expect_same_picture(crop(frame, 412, 620, 200, 70), texture_picture("stand_in_done.png"),
                                          "stand-in done button");
}

// The stand-in's one row is written in the items list once it has come in:
// the text of its dictionary entry, shown, and some ink over the panel.
TEST(StandInFrame, TheRowOfASettledStandInShowsItsText)
{
    GameHarness game;
    ASSERT_TRUE(
        game.start_at_main_menu(kq::test_support::play_settings({{"config", "system.custom_cursors", "false"}})));
    auto& screen = kq::test_support::counting(game);
    ChangeLog log(game);
    screen.new_game(true);
    ASSERT_TRUE(kq::test_support::play_on(game, log));
    start_stand_in(screen);
    ASSERT_TRUE(kq::test_support::play_on(game, log));
    const auto level =
        std::dynamic_pointer_cast<kq::test_support::StandInLevelScreen>(kq::test_support::top_screen(game));
    ASSERT_TRUE(level);
    game.run_for(2.0);

    const std::shared_ptr<kq::ho_game::SimpleItem> row = level->m_row;
    ASSERT_TRUE(row);
    EXPECT_EQ(row->m_text->text, L"Done button");
    EXPECT_TRUE(row->m_visible && row->m_text->m_visible);
    EXPECT_GT(row->m_text->world_color().a, 0.9f);

    // The row's band of the list, left of the scene: its text is black ink.
    const Picture frame = game.capture_frame();
    size_t ink = 0;
    for (uint32_t y = 150; y < 150 + 48; ++y) {
        for (uint32_t x = 5; x < 205; ++x) {
            const uint32_t p = frame.at(x, y);
            ink += ((p >> 16 & 0xff) < 0x40 && (p >> 8 & 0xff) < 0x40 && (p & 0xff) < 0x40) ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 20u) << "no text ink in the row";
}
