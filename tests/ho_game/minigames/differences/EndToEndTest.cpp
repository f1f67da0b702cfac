/*
 * Plays differences levels end to end through the real game flow. In the story run, the first
 * differences level is half played and the window closed. The user folder's files are then carried
 * into a second start, which must restore the placed pieces and let the level finish. That run is
 * repeated with jobs on a thread runner, and free play's fountain level is played to its record
 * dialog. user_files takes every regular file in a folder as its name and raw bytes, and
 * settings_with adds the system cursor and an optional job runner.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <boost/filesystem/operations.hpp>

#include "DifferencesGame.h"
#include "ho_game/flow/ThreadJobRunner.h"
#include "ho_game/flow/play_through/PlayThroughGame.h"
#include "ho_game/menus/LevelRecordScreen.h"
#include "ho_game/minigames/FontainDifferencesLevelScreen.h"
#include "ho_game/minigames/LADifferencesLevelScreen.h"
#include "support/DifferencesPlayer.h"

namespace {

using kq::ho_game::LADifferencesLevelScreen;
using kq::test_support::ChangeLog;
using kq::test_support::DifferencesPlayer;
using kq::test_support::GameHarness;
using kq::test_support::Names;
using kq::test_support::finish_top_level;
using kq::test_support::play_on;
using kq::test_support::position_of;
using kq::test_support::top_screen;

using Files = std::vector<std::pair<std::string, std::string>>;

// Only regular files in the folder itself are read, in binary so the bytes carry over exactly.
Files user_files(const std::string& folder)
{
    Files files;
    for (const auto& entry : boost::filesystem::directory_iterator(folder)) {
        if (boost::filesystem::is_regular_file(entry.path())) {
            std::ifstream in(entry.path().string(), std::ios::binary);
            files.emplace_back(entry.path().filename().string(),
                               std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        }
    }
    return files;
}

// A null runner leaves the job runner from play_settings in place.
GameHarness::Settings settings_with(const std::function<std::shared_ptr<kq::ho_game::BaseJobRunner>()>& runner)
{
    GameHarness::Settings settings = kq::test_support::play_settings({{"config", "system.custom_cursors", "false"}});
    if (runner) {
        settings.job_runner = runner();
    }
    return settings;
}

// The first map's third slot opens the first differences level; half of it
// is played and the window closed. The next start continues the story: the
// slot counts what was left, the placed pieces stand fixed on their spots,
// and dragging the rest home brings the dialog and leaves the slot done.
void play_across_two_starts(const std::function<std::shared_ptr<kq::ho_game::BaseJobRunner>()>& runner)
{
    // Declared outside the first game's scope so they outlive that game.
    Files saves;
    Names placed;
    {
        GameHarness game;
        ASSERT_TRUE(game.start_at_main_menu(settings_with(runner)));
        auto& screen = kq::test_support::counting(game);
        ChangeLog log(game);
        screen.new_game(true);
        ASSERT_TRUE(play_on(game, log));
        screen.start_level("level_1");
        // The first two levels are finished outright to reach the first map.
        for (int n = 0; n < 2; ++n) {
            ASSERT_TRUE(play_on(game, log));
            ASSERT_TRUE(finish_top_level(game));
        }
        ASSERT_TRUE(play_on(game, log));
        ASSERT_EQ(top_screen(game)->m_name, "chapter_0");
        // Clears the log so the next check sees only the level's opening.
        log.take();

        ASSERT_TRUE(game.click("chapter_0/level3_img -n"));
        ASSERT_TRUE(play_on(game, log));
        // The help was offered first, and declined.
        EXPECT_EQ(log.take(), (Names{"Loading Screen slide", "level_3 slide, old in front", "Yes No Dialog fade",
                                     "level_3 fade, old in front"}));
        const auto level = std::dynamic_pointer_cast<LADifferencesLevelScreen>(top_screen(game));
        ASSERT_TRUE(level);
        // Eight pieces at the start; placing four leaves four.
        EXPECT_EQ(level->remaining_items_count(), 8);
        DifferencesPlayer player(game);
        ASSERT_TRUE(player.place_pieces(4));
        EXPECT_EQ(level->remaining_items_count(), 4);
        placed = level->m_placed_pieces;
        // The folder is read only after the window is closed.
        game.close_window();
        saves = user_files(game.user_folder());
    }
    ASSERT_EQ(placed.size(), 4u);

    GameHarness::Settings settings = settings_with(runner);
    // No player name is given, so the second start has only the carried-over files.
    settings.player.clear();
    settings.user_files = saves;
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(settings));
    auto& screen = game.game_screen();
    ChangeLog log(game);
    screen.continue_game();
    ASSERT_TRUE(play_on(game, log));
    ASSERT_EQ(top_screen(game)->m_name, "chapter_0");
    // The map slot shows what was left before the level is even opened.
    EXPECT_EQ(screen.level_remaining_count("level_3"), 4);
    log.take();

    ASSERT_TRUE(game.click("chapter_0/level3_img -n"));
    ASSERT_TRUE(play_on(game, log));
    // No help dialog this time, only the loading screen and the level.
    EXPECT_EQ(log.take(), (Names{"Loading Screen slide", "level_3 slide, old in front"}));
    const auto level = std::dynamic_pointer_cast<LADifferencesLevelScreen>(top_screen(game));
    ASSERT_TRUE(level);
    EXPECT_EQ(level->m_placed_pieces, placed);
    EXPECT_EQ(level->remaining_items_count(), 4);
    // Placed pieces have disabled holders sitting on their drop points; the others are enabled and
    // away from them.
    for (const auto& [name, holder] : level->m_piece_holders) {
        const bool is_placed = std::find(placed.begin(), placed.end(), name) != placed.end();
        const auto point = level->m_drop_points.at(holder->m_name);
        EXPECT_EQ(holder->m_enabled, !is_placed) << name;
        EXPECT_EQ(position_of(*holder).x == point.x, is_placed) << name;
    }
    DifferencesPlayer player(game);
    ASSERT_TRUE(player.finish());
    // Waits up to 2 s after the last drop for the dialog.
    ASSERT_TRUE(kq::test_support::step_until(
        game, log, [&] { return top_screen(game)->m_name == "Click Dialog"; }, 2.0));
    ASSERT_TRUE(play_on(game, log));
    EXPECT_EQ(top_screen(game)->m_name, "chapter_0");
    // The completion is recorded with the level's key, the slot leaves the map and nothing
    // remains.
    EXPECT_EQ(screen.m_complete_levels.back(), (kq::ho_game::GameScreen::LevelId{"level_3", "differences_level_2"}));
    EXPECT_EQ(screen.m_chapter_screen->level_slots().count("level_3"), 0u);
    EXPECT_EQ(screen.level_remaining_count("level_3"), 0);
}

TEST(DifferencesEndToEnd, ALevelLeftHalfWayComesBackAsItWas)
{
    // No runner given, so jobs run on the default runner.
    play_across_two_starts(nullptr);
}

TEST(DifferencesEndToEnd, ALevelLeftHalfWayComesBackAsItWasWithTheJobOnAThread)
{
    // The same two-start run with jobs on a ThreadJobRunner.
    play_across_two_starts([] { return std::make_shared<kq::ho_game::ThreadJobRunner>(); });
}

// Free play: the second page's "level16" is the fountain; dragging every
// piece home ends it with the record dialog.
TEST(DifferencesEndToEnd, FreePlayLevel16EndsWithItsRecordDialog)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(settings_with(nullptr)));
    auto& screen = kq::test_support::counting(game);
    ChangeLog log(game);
    // Free play has to be made available before it can start.
    screen.m_is_freeplay_mode_available = true;
    screen.start_freeplay();
    ASSERT_TRUE(play_on(game, log));
    // "more" moves to the second page, where level16 sits.
    ASSERT_TRUE(game.click("freeplay_chapter_0/more -n"));
    ASSERT_TRUE(play_on(game, log));
    ASSERT_EQ(top_screen(game)->m_name, "freeplay_chapter_1");
    ASSERT_TRUE(game.click("freeplay_chapter_1/level16_img -n"));
    ASSERT_TRUE(play_on(game, log));
    ASSERT_TRUE(std::dynamic_pointer_cast<kq::ho_game::FontainDifferencesLevelScreen>(top_screen(game)));
    DifferencesPlayer player(game);
    ASSERT_TRUE(player.finish());
    ASSERT_TRUE(play_on(game, log));
    // Waits up to 5 s; the dialog on top is a LevelRecordScreen, and one timing is stored for
    // level16.
    ASSERT_TRUE(kq::test_support::step_until(
        game, log, [&] { return top_screen(game)->m_name == "Click Dialog"; }, 5.0));
    EXPECT_TRUE(std::dynamic_pointer_cast<kq::ho_game::LevelRecordScreen>(top_screen(game)));
    EXPECT_EQ(screen.m_level_timings.count("level16"), 1u);
    ASSERT_TRUE(play_on(game, log));
    EXPECT_EQ(top_screen(game)->m_name, "freeplay_chapter_1");
}

} // namespace
