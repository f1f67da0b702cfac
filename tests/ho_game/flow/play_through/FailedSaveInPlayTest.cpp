#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "PlayThroughGame.h"
#include "support/StandInLevelScreen.h"

namespace {

using kq::test_support::ChangeLog;
using kq::test_support::FaultyDiskFileSystem;
using kq::test_support::GameHarness;
using kq::test_support::top_screen;

const char* const notice = "Unsaved Progress Dialog";

bool on_top_at_rest(GameHarness& game, const std::string& name)
{
    return game.run_until(
        [&] { return game.screens().front() == name && !game.screens_manager().is_changing(); }, 30.0);
}

} // namespace

// A level started, played and ended on a full disk: every save fails without
// taking the game down, the player is told once in play (over the level) and
// again at the close, and the files stay as they were before the disk filled.
TEST(FailedSaveInPlay, ALevelOnAFullDiskPlaysOnAndTellsThePlayerOnce)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(kq::test_support::play_settings()));
    auto& screen = kq::test_support::counting(game);
    ChangeLog log(game);
    screen.new_game(true);
    ASSERT_TRUE(kq::test_support::play_on(game, log));
    const auto saved = game.user_files();
    const int saves_before = screen.m_saves;

    game.set_disk_fault(FaultyDiskFileSystem::Fault::full);
    auto& pending = screen.m_pending_level_screens["level_4"];
    ASSERT_FALSE(pending.empty());
    const auto level = std::make_shared<kq::test_support::StandInLevelScreen>(
        screen.context(), "level_4", "GarageHOLevelScreen", "ho_level_1", &screen);
    pending.front() = level;
    screen.start_level("level_4");
    ASSERT_TRUE(on_top_at_rest(game, notice));
    EXPECT_EQ(game.screens()[1], "level_4");
    ASSERT_TRUE(game.click(std::string(notice) + "/ok -n"));

    // The level's end saves again, in silence, and the game goes back to the map.
    ASSERT_TRUE(kq::test_support::play_on(game, log));
    ASSERT_EQ(top_screen(game), level);
    level->finish_for_test();
    ASSERT_TRUE(kq::test_support::play_on(game, log));
    EXPECT_GE(screen.m_saves, saves_before + 2);
    game.run_for(1.0);
    const auto screens = game.screens();
    EXPECT_EQ(std::count(screens.begin(), screens.end(), notice), 0);

    // The close's save is the last: its failure is told again before the end.
    game.close_window();
    ASSERT_TRUE(on_top_at_rest(game, notice));
    ASSERT_TRUE(game.click(std::string(notice) + "/ok -n"));
    EXPECT_FALSE(game.application().is_running());
    game.shutdown();
    EXPECT_EQ(game.message_boxes(), "");
    EXPECT_EQ(game.user_files(), saved);
}
