#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ho_game/flow/ThreadJobRunner.h"
#include "ho_game/flow/play_through/EndToEnd.h"
#include "ho_game/menus/TimeIsUpScreen.h"

// This program holds only harnessed games: the harness makes the process's
// music manager, in manual mode.

namespace {

using kq::ho_game::GameScreen;
using kq::test_support::ChangeLog;
using kq::test_support::GameHarness;
using kq::test_support::Names;
using kq::test_support::finish_top_level;
using kq::test_support::open_levels;
using kq::test_support::play_level;
using kq::test_support::top_screen;

bool time_up_on_top(GameHarness& game)
{
    return std::dynamic_pointer_cast<kq::ho_game::TimeIsUpScreen>(top_screen(game)) != nullptr;
}

} // namespace

// The first chapter with the option's five minutes, as a player meets them:
// the countdown runs out inside a level left half-played, whose own dialog
// leads to the restart, then once more on the map. Each time the chapter
// starts over as it began: its intro, the journal, the full countdown, only
// the first level open and none played, the level with all it had to find.
TEST(WholeGame, ATimedChapterRunsOutInsideALevelAndOnTheMap)
{
    GameHarness::Settings settings = kq::test_support::play_settings({{"game", "game.chapter_0_timer", "5"}});
    // The loads on a thread of their own, as the game runs them.
    settings.job_runner = std::make_shared<kq::ho_game::ThreadJobRunner>();
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(settings));
    auto& screen = kq::test_support::counting(game);
    ChangeLog log(game);
    screen.new_game(false);
    ASSERT_TRUE(play_on(game, log));
    ASSERT_EQ(top_screen(game)->m_name, "chapter_0");
    log.take();
    EXPECT_GT(screen.m_timer, 290.0f);
    EXPECT_LE(screen.m_timer, 300.0f);
    const Names journal = screen.m_journal_entries;
    const std::string active_entry = screen.m_active_journal_entry;
    const int32_t level_2_count = screen.level_remaining_count("level_2");

    const auto expect_as_it_began = [&](const Names& changes) {
        ASSERT_GE(changes.size(), 3u);
        EXPECT_EQ(Names(changes.end() - 3, changes.end()),
                  (Names{"Loading Screen slide", "cutscene1 slide, old in front", "chapter_0 slide"}));
        EXPECT_EQ(screen.m_journal_entries, journal);
        EXPECT_EQ(screen.m_active_journal_entry, active_entry);
        EXPECT_GT(screen.m_timer, 295.0f);
        EXPECT_TRUE(screen.m_complete_levels.empty());
        EXPECT_TRUE(screen.m_progress_levels.empty());
        EXPECT_FALSE(screen.m_current_level);
        EXPECT_EQ(open_levels(screen), (Names{"level_1"}));
        EXPECT_EQ(screen.level_remaining_count("level_2"), level_2_count);
    };

    SCOPED_TRACE("inside a level");
    ASSERT_TRUE(play_level(game, log, "level_1", 2));
    EXPECT_NE(screen.m_journal_entries, journal);
    screen.start_level("level_2");
    ASSERT_TRUE(play_on(game, log));
    ASSERT_EQ(top_screen(game)->m_name, "level_2");
    // Something found first, where the screen is a hidden-object scene (a stand-in has no finds).
    kq::test_support::HOPlayer player(game);
    if (player.level()) {
        const int32_t loaded_count = screen.level_remaining_count("level_2");
        ASSERT_TRUE(player.find_next());
        EXPECT_LT(screen.level_remaining_count("level_2"), loaded_count);
    }
    log.take();
    const float left = screen.m_timer;
    ASSERT_TRUE(kq::test_support::step_until(game, log, [&] { return time_up_on_top(game); }, left + 5.0, 0.25));
    EXPECT_LE(screen.m_timer, 0.0f);
    ASSERT_TRUE(play_on(game, log));
    const Names from_level = log.take();
    ASSERT_GE(from_level.size(), 2u);
    EXPECT_EQ(Names(from_level.begin(), from_level.begin() + 2), (Names{"Click Dialog fade", "level_2 fade, old in front"}));
    expect_as_it_began(from_level);

    SCOPED_TRACE("on the map");
    ASSERT_TRUE(play_level(game, log, "level_1", 2));
    log.take();
    ASSERT_TRUE(kq::test_support::step_until(game, log, [&] { return time_up_on_top(game); }, 305.0, 0.25));
    ASSERT_TRUE(play_on(game, log));
    ASSERT_TRUE(kq::test_support::step_until(
        game, log, [&] { return top_screen(game)->m_name != "chapter_0"; }, 5.0));
    ASSERT_TRUE(play_on(game, log));
    expect_as_it_began(log.take());
}
