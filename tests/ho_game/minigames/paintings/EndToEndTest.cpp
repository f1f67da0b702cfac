/*
 * End-to-end tests that drive the whole game through GameHarness to play the two painting levels.
 * The first test runs in story mode with developer settings. It opens each painting from the
 * chapter map, makes two finds and closes the window. It then starts a second harness on the saved
 * profiles, continues the game, re-enters the level, finishes it and expects the map and the
 * level's completion key. The second test enables free play, walks the pages through their "more"
 * control and finishes each painting until its record dialog appears. A ChangeLog is made after
 * each start and passed to every play_on call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ho_game/flow/play_through/EndToEnd.h"
#include "ho_game/menus/LevelRecordScreen.h"
#include "ho_game/minigames/CrusadersPaintingLevelScreen.h"
#include "ho_game/minigames/HalvardPaintingLevelScreen.h"
#include "kq/base_game/MaskedControl.h"
#include "support/MiniGamePlayer.h"

using kq::ho_game::CrusadersPaintingLevelScreen;
using kq::ho_game::HalvardPaintingLevelScreen;
using kq::test_support::ChangeLog;
using kq::test_support::Files;
using kq::test_support::GameHarness;
using kq::test_support::MiniGamePlayer;
using kq::test_support::developer_settings;
using kq::test_support::is_complete;
using kq::test_support::open_level;
using kq::test_support::play_on;
using kq::test_support::saved_profiles;
using kq::test_support::top_screen;

// Each painting from its developer-chapter slot: two finds, the game
// closed; the next run opens it again and every item is found to the map.
TEST(PaintingsEndToEnd, EachPaintingIsClosedMidWayAndFinishedInASecondRun)
{
    // Each case pairs the chapter level name with the completion key checked at the end; halvard
    // chooses which screen type open_level creates.
    struct Case
    {
        std::string level;
        std::string key;
        bool halvard;
    };
    for (const Case& c : {Case{"level_painting_halvard", "painting_level_1", true},
                          Case{"level_painting", "painting_level_0", false}}) {
        SCOPED_TRACE(c.level);
        // Declared outside the inner block so the saved profiles outlive the first harness, which
        // is destroyed at the closing brace before the second run starts.
        Files files;
        {
            GameHarness game;
            ASSERT_TRUE(game.start_at_main_menu(developer_settings(), 60.0));
            ChangeLog log(game);
            game.game_screen().new_game(true);
            ASSERT_TRUE(play_on(game, log));
            ASSERT_EQ(top_screen(game)->m_name, "universal_chapter");
            std::shared_ptr<kq::ho_game::BaseHOLevelScreen> level;
            if (c.halvard) {
                level = open_level<HalvardPaintingLevelScreen>(game, c.level);
            } else {
                level = open_level<CrusadersPaintingLevelScreen>(game, c.level);
            }
            ASSERT_TRUE(level);
            // Layers 0 and 3 of the first group are two separate layers, and each found layer
            // lowers the count by one.
            ASSERT_TRUE(MiniGamePlayer::click_layer(game, *level, level->m_layer_groups.front().m_layers[0]->m_name));
            ASSERT_TRUE(MiniGamePlayer::click_layer(game, *level, level->m_layer_groups.front().m_layers[3]->m_name));
            // A fresh painting lists 22 layers (the free-play test checks this), so two finds
            // leave 20.
            EXPECT_EQ(level->remaining_items_count(), 20);
            game.close_window();
            // The profiles are read after close_window, while the first harness still exists.
            files = saved_profiles(game);
        }
        GameHarness game;
        GameHarness::Settings settings = developer_settings();
        // The second run keeps the developer settings but empties player and uses the first run's
        // files as its user files.
        settings.player.clear();
        settings.user_files = files;
        ASSERT_TRUE(game.start_at_main_menu(settings, 60.0));
        ChangeLog log(game);
        game.game_screen().continue_game();
        ASSERT_TRUE(play_on(game, log));
        game.game_screen().start_level(c.level);
        ASSERT_TRUE(play_on(game, log));
        // The resumed level must be idle and waiting for input before its count is read.
        ASSERT_TRUE(MiniGamePlayer::waits(top_screen(game)));
        // The two finds of the first run stay found.
        const auto resumed = std::dynamic_pointer_cast<kq::ho_game::BaseHOLevelScreen>(top_screen(game));
        ASSERT_TRUE(resumed);
        EXPECT_EQ(resumed->remaining_items_count(), 20);
        ASSERT_TRUE(MiniGamePlayer::finish(game, top_screen(game)));
        ASSERT_TRUE(play_on(game, log));
        EXPECT_EQ(top_screen(game)->m_name, "universal_chapter");
        // is_complete checks both the chapter level name and the mini-game key.
        EXPECT_TRUE(is_complete(game.game_screen(), c.level, c.key));
    }
}

// In free play both paintings are played through from their pages, each
// ending with its record dialog.
TEST(PaintingsEndToEnd, FreePlayPlaysBothPaintingsToTheirRecords)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(kq::test_support::play_settings({{"config", "system.custom_cursors", "false"}})));
    auto& screen = kq::test_support::counting(game);
    ChangeLog log(game);
    // Free play is switched on directly on the counting screen, so the menu offers it without it
    // being earned.
    screen.m_is_freeplay_mode_available = true;
    screen.start_freeplay();
    ASSERT_TRUE(play_on(game, log));
    struct Case
    {
        std::string page;
        std::string level;
    };
    for (const Case& c : {Case{"freeplay_chapter_0", "level6"}, Case{"freeplay_chapter_1", "level15"}}) {
        SCOPED_TRACE(c.level);
        // One click on the current page's "more" control is expected to reach the next page, and
        // the ASSERT_EQ below checks that.
        if (top_screen(game)->m_name != c.page) {
            ASSERT_TRUE(game.click(top_screen(game)->m_name + "/more -n"));
            ASSERT_TRUE(play_on(game, log));
        }
        ASSERT_EQ(top_screen(game)->m_name, c.page);
        // The control path is built as page/level_img with " -n", for example
        // "freeplay_chapter_0/level6_img -n".
        ASSERT_TRUE(game.click(c.page + "/" + c.level + "_img -n"));
        ASSERT_TRUE(play_on(game, log));
        const auto level = std::dynamic_pointer_cast<kq::ho_game::BaseHOLevelScreen>(top_screen(game));
        ASSERT_TRUE(level);
        EXPECT_EQ(level->remaining_items_count(), 22);
        ASSERT_TRUE(MiniGamePlayer::finish(game, level));
        ASSERT_TRUE(play_on(game, log));
        // The loop steps for up to 5.0 seconds until the top screen is named "Click Dialog".
        ASSERT_TRUE(kq::test_support::step_until(
            game, log, [&] { return top_screen(game)->m_name == "Click Dialog"; }, 5.0));
        EXPECT_TRUE(std::dynamic_pointer_cast<kq::ho_game::LevelRecordScreen>(top_screen(game)));
        // Finishing must record exactly one timing under the level's name.
        EXPECT_EQ(screen.m_level_timings.count(c.level), 1u);
        ASSERT_TRUE(play_on(game, log));
        // Dismissing the record dialog returns to the case's page, which is also where the next
        // case starts.
        EXPECT_EQ(top_screen(game)->m_name, c.page);
    }
}
