/*
 * Plays mini-game levels through the whole game harness: a new game is played on to the chapter
 * screen, a level is opened and played, and then either the window is closed mid-way or the level
 * is finished and checked as complete. Only the `Files` taken by `saved_profiles` after
 * `close_window` carry progress from one run to the next, and `continue_from` loads them into a
 * fresh `GameHarness`. The third test uses play settings and starts the story's slots in order,
 * finishing each level screen that comes up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MiniGameSupport.h"
#include "ho_game/flow/play_through/EndToEnd.h"
#include "ho_game/menus/ChapterScreen.h"
#include "ho_game/minigames/FifteensLevelScreen.h"
#include "ho_game/minigames/StatueLevelScreen.h"
#include "ho_game/minigames/StatuePiece.h"
#include "support/MiniGamePlayer.h"

using kq::ho_game::FifteensLevelScreen;
using kq::ho_game::GameScreen;
using kq::ho_game::StatueLevelScreen;
using kq::test_support::ChangeLog;
using kq::test_support::Files;
using kq::test_support::GameHarness;
using kq::test_support::MiniGamePlayer;
using kq::test_support::Names;
using kq::test_support::continue_from;
using kq::test_support::developer_settings;
using kq::test_support::is_complete;
using kq::test_support::open_level;
using kq::test_support::play_on;
using kq::test_support::saved_profiles;
using kq::test_support::top_screen;

// From the developer chapter: two pieces placed, the game closed; the next
// run continues with them placed and the rest dragged on in dependency order,
// back to the map with the level done.
TEST(MiniGameEndToEnd, TheStatueClosedMidWayIsFinishedInASecondRun)
{
    // Declared outside the first run's block so that what it saved is still there for the second
    // run.
    Files files;
    {
        // The first run lives in its own block, so its harness is destroyed before the second one
        // is made.
        GameHarness game;
        ASSERT_TRUE(game.start_at_main_menu(developer_settings(), 60.0));
        ChangeLog log(game);
        game.game_screen().new_game(true);
        // After `play_on` the chapter screen must be on top, because the level is opened from
        // there.
        ASSERT_TRUE(play_on(game, log));
        ASSERT_EQ(top_screen(game)->m_name, "universal_chapter");
        const auto level = open_level<StatueLevelScreen>(game, "level_statue");
        ASSERT_TRUE(level);
        EXPECT_EQ(game.music().front(), "paintings_0.ogg");
        // p1 is placed before p2, following the pieces' dependency order.
        ASSERT_TRUE(MiniGamePlayer::drag_piece(game, *level, "p1"));
        ASSERT_TRUE(MiniGamePlayer::drag_piece(game, *level, "p2"));
        // Closed with two pieces down; the profiles are read only after the close.
        game.close_window();
        files = saved_profiles(game);
    }
    GameHarness game;
    ASSERT_TRUE(continue_from(game, files));
    const auto level = open_level<StatueLevelScreen>(game, "level_statue");
    ASSERT_TRUE(level);
    // Two pieces are restored and three remain, so the statue has five pieces.
    EXPECT_EQ(level->m_placed_keys, (Names{"p1", "p2"}));
    EXPECT_EQ(level->remaining_items_count(), 3);
    ASSERT_TRUE(MiniGamePlayer::finish(game, level));
    ChangeLog log(game);
    ASSERT_TRUE(play_on(game, log));
    EXPECT_EQ(top_screen(game)->m_name, "universal_chapter");
    // Completion is recorded under the slot name together with the statue's own key.
    EXPECT_TRUE(is_complete(game.game_screen(), "level_statue", "statue_level_0"));
}

// A fifteen stored three slides from solved: one slide, the game closed; the
// next run finishes it with the last two. A fresh one ends by its skip.
TEST(MiniGameEndToEnd, TheFifteenEndsBySlidesAcrossTwoRunsAndByItsSkip)
{
    Files files;
    {
        GameHarness game;
        ASSERT_TRUE(game.start_at_main_menu(developer_settings(), 60.0));
        ChangeLog log(game);
        GameScreen& screen = game.game_screen();
        screen.new_game(true);
        ASSERT_TRUE(play_on(game, log));
        screen.m_progress_levels[{"level_fifteens", "fifteens_level_0"}] =
            kq::test_support::fifteen_after_slides({1, 5, 6});
        const auto level = open_level<FifteensLevelScreen>(game, "level_fifteens");
        ASSERT_TRUE(level);
        EXPECT_EQ(game.music().front(), "rain_0.ogg");
        EXPECT_EQ(level->m_empty_cell, 6);
        // The stone in cell 5 slides into empty cell 6, leaving 5 empty. The next run starts from
        // there, and its solution is the remaining slides to 1 and then 0.
        ASSERT_TRUE(MiniGamePlayer::click_cell(game, *level, 5));
        game.close_window();
        files = saved_profiles(game);
    }
    {
        GameHarness game;
        ASSERT_TRUE(continue_from(game, files));
        const auto level = open_level<FifteensLevelScreen>(game, "level_fifteens");
        ASSERT_TRUE(level);
        EXPECT_EQ(level->m_empty_cell, 5);
        EXPECT_EQ(MiniGamePlayer::solution(*level), (std::vector<int32_t>{1, 0}));
        ASSERT_TRUE(MiniGamePlayer::finish(game, level));
        ChangeLog log(game);
        ASSERT_TRUE(play_on(game, log));
        EXPECT_EQ(top_screen(game)->m_name, "universal_chapter");
        EXPECT_TRUE(is_complete(game.game_screen(), "level_fifteens", "fifteens_level_0"));
    }

    // A fresh game with no stored board, so the fifteen is scrambled and at most 8 stones are at
    // home.
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(developer_settings(), 60.0));
    ChangeLog log(game);
    game.game_screen().new_game(true);
    ASSERT_TRUE(play_on(game, log));
    const auto level = open_level<FifteensLevelScreen>(game, "level_fifteens");
    ASSERT_TRUE(level);
    EXPECT_LE(level->stones_at_home(), 8);
    // The skip is enabled only after sixty seconds, so the run goes just past that.
    game.run_for(60.5, 0.5);
    ASSERT_TRUE(game.click("level_fifteens/skip_it -n"));
    ASSERT_TRUE(game.settle());
    // Confirms the skip through the yes button on the front screen.
    ASSERT_TRUE(game.click(game.screens().front() + "/yes -n"));
    // The skip's completion runs once the level is active again.
    ASSERT_TRUE(game.run_until([&] { return !level->m_moves_enabled; }, 5.0));
    ASSERT_TRUE(play_on(game, log));
    EXPECT_EQ(top_screen(game)->m_name, "universal_chapter");
    EXPECT_TRUE(is_complete(game.game_screen(), "level_fifteens", "fifteens_level_0"));
}

// In the story the statue is the second screen of "level_4" in
// "chapter_0": after the first one it comes in and is played to the map.
TEST(MiniGameEndToEnd, TheStatueFollowsTheFirstScreenOfChapterZerosFourthSlot)
{
    GameHarness game;
    // Play settings rather than developer settings, so the story's own order of slots is used.
    ASSERT_TRUE(game.start_at_main_menu(kq::test_support::play_settings(), 60.0));
    ChangeLog log(game);
    GameScreen& screen = game.game_screen();
    screen.new_game(true);
    ASSERT_TRUE(play_on(game, log));
    for (const char* level : {"level_1", "level_2", "level_3"}) {
        screen.start_level(level);
        // Each slot has at most two level screens. The loop stops early once `play_on` leaves
        // something other than a level screen on top, such as the chapter map.
        for (int screens = 0; screens < 2 && play_on(game, log) &&
                              std::dynamic_pointer_cast<kq::ho_game::BaseGameLevelScreen>(top_screen(game));
             ++screens) {
            ASSERT_TRUE(kq::test_support::finish_top_level(game)) << level;
        }
        ASSERT_TRUE(play_on(game, log));
    }
    ASSERT_EQ(top_screen(game)->m_name, "chapter_0");
    screen.start_level("level_4");
    ASSERT_TRUE(play_on(game, log));
    // The first screen of `level_4` is not the statue; it has to be finished first.
    ASSERT_FALSE(std::dynamic_pointer_cast<StatueLevelScreen>(top_screen(game)));
    ASSERT_TRUE(kq::test_support::finish_top_level(game));
    ASSERT_TRUE(play_on(game, log));
    const auto statue = std::dynamic_pointer_cast<StatueLevelScreen>(top_screen(game));
    ASSERT_TRUE(statue);
    // The statue screen carries the slot's name, so its completion is checked under `level_4`.
    EXPECT_EQ(statue->m_name, "level_4");
    ASSERT_TRUE(MiniGamePlayer::finish_statue(game, *statue));
    ASSERT_TRUE(play_on(game, log));
    EXPECT_TRUE(is_complete(screen, "level_4", "statue_level_0"));
}
