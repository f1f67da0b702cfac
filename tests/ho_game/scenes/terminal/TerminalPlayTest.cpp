/*
 * Plays the Terminal level end to end through the game harness, twice: once with the level's
 * loading job run inline and once on a thread. The run starts a new timed game from the main menu,
 * clears the level's first group and then its ticket pieces with an HOPlayer, and passes the
 * level-complete dialog to reach the ticket puzzle. It closes the window there and copies the
 * per-user folder. A second harness started over those files must read the Terminal back as
 * complete, keep the countdown, and let the puzzle be finished by dragging. The first harness
 * lives in its own block so it is gone before the second one starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TerminalGame.h"
#include "ho_game/flow/GameScreen.h"
#include "ho_game/flow/ScreensManager.h"
#include "ho_game/levels/BaseItem.h"
#include "ho_game/levels/ItemsContainer.h"
#include "ho_game/menus/ChapterScreen.h"
#include "ho_game/minigames/TicketPuzzleLevelScreen.h"
#include "ho_game/scenes/SceneScreens.h"
#include "ho_game_application/WindowApplication.h"
#include "kq/base_game/BaseScreenControl.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/resource_manager/SegmentSizeResource.h"
#include "support/GameHarness.h"
#include "support/HOPlayer.h"
#include "support/PhotosPlayer.h"

namespace {

using kq::ho_game::GameScreen;
using kq::test_support::GameHarness;
using kq::test_support::HOPlayer;
using kq::test_support::PhotosPlayer;
using Names = std::vector<std::string>;
using kq::test_support::terminal::Files;
using kq::test_support::terminal::files_of;
using kq::test_support::terminal::on_top;
using kq::test_support::terminal::settings;

// Returns the ticket puzzle only when it is the front screen and no screen change is under way,
// and null otherwise, so the run_until polls below keep waiting through transitions; the screen
// list is taken to be non-empty.
std::shared_ptr<kq::ho_game::TicketPuzzleLevelScreen> puzzle_on_top(GameHarness& game)
{
    const auto& screens = game.screens_manager().screens();
    const auto level = std::dynamic_pointer_cast<kq::ho_game::TicketPuzzleLevelScreen>(screens.front().screen);
    if (!level || game.screens_manager().is_changing()) {
        return nullptr;
    }
    return level;
}

// A new timed game from the main menu, the Terminal played to its end by
// hand, the level-complete dialog, the ticket puzzle, the window closed;
// then a second start over the same per-user folder continues from there.
void play_the_terminal(bool threaded)
{
    // Both outlive the first harness: the copied user files seed the second start, and the timer
    // read at the puzzle is compared after the restart.
    Files saves;
    float countdown = 0.0f;
    {
        GameHarness game;
        ASSERT_TRUE(game.start_at_main_menu(settings(threaded), 300.0));
        GameScreen& screen = game.game_screen();
        ASSERT_TRUE(game.click("Main Menu/start_game -n"));
        ASSERT_TRUE(on_top(game, "Yes No Cancel Dialog", 5.0));
        ASSERT_TRUE(game.click("Yes No Cancel Dialog/yes -n"));
        // The intro stand-in ends by itself.
        ASSERT_TRUE(on_top(game, "chapter_0", 120.0));
        // A timed game, so the relaxed mode flag must be off.
        EXPECT_FALSE(screen.m_is_relaxed_mode);

        ASSERT_TRUE(game.click("chapter_0/level1_img -n"));
        // The tutorial prompt comes over the loaded level.
        ASSERT_TRUE(on_top(game, "Yes No Dialog", 120.0));
        EXPECT_EQ(game.screens()[1], "level_1");
        // The level is held by its own shared pointer, so it can still be inspected after it
        // leaves the screen stack.
        const auto level = std::dynamic_pointer_cast<kq::ho_game::TerminalHOLevelScreen>(screen.m_current_level);
        ASSERT_TRUE(level);
        // The loading bar filled: the level's job counted what its segment size says.
        const auto expected = kq::resource_manager::get_segment_size("ho_level_0");
        ASSERT_TRUE(expected);
        // Stays 0 when no finished segment is named ho_level_0, which fails the check below; if
        // there are several, the last match wins.
        uint32_t counted = 0;
        for (const auto& segment : kq::resource_manager::ResourceContextManager::current()->finished_segments()) {
            if (segment.name == "ho_level_0") {
                counted = segment.total;
            }
        }
        EXPECT_EQ(counted, expected->m_size);
        ASSERT_TRUE(game.click("Yes No Dialog/no -n"));
        ASSERT_TRUE(on_top(game, "level_1", 5.0));
        game.run_for(0.5);
        EXPECT_EQ(game.screens().front(), "level_1");
        EXPECT_EQ(game.music().front(), "terminal_0.ogg");

        // A fresh story build has the "default" group first and the "ticket" group second.
        ASSERT_EQ(level->m_layer_groups.size(), 2u);
        EXPECT_EQ(level->m_layer_groups[0].m_name, "default");
        EXPECT_EQ(level->m_layer_groups[1].m_name, "ticket");
        // The first group holds 35 or 36 layers, and this count is the number of finds the hand
        // play must make before the pieces come in.
        const size_t picked = level->m_layer_groups[0].m_layers.size();
        EXPECT_GE(picked, 35u);
        EXPECT_LE(picked, 36u);
        // The pieces' row does not exist yet while the first group is still on.
        EXPECT_FALSE(level->m_items_container->find_item("piece of ticket"));

        // Drains the sounds so far, so the wrong-click check further down sees only sounds made by
        // the player's clicks.
        game.take_sounds();
        HOPlayer player(game);
        // Rows that leave make room for queued ones a moment later.
        while (level->m_layer_groups.size() == 2u) {
            const size_t clicks = player.m_clicked.size();
            ASSERT_TRUE(game.run_until([&] { return player.find_next() || player.m_clicked.size() != clicks; }, 5.0));
        }
        // Every layer of the first group was clicked exactly once.
        EXPECT_EQ(player.m_clicked.size(), picked);
        // The pieces come in after the last picked item.
        ASSERT_EQ(level->m_layer_groups.size(), 1u);
        EXPECT_EQ(level->m_layer_groups[0].m_name, "ticket");
        const auto pieces = level->m_items_container->find_item("piece of ticket");
        ASSERT_TRUE(pieces);
        EXPECT_EQ(pieces->m_remaining_count, 3);
        // finish plays the remaining pieces; the three must be the last three clicks, in piece
        // order.
        ASSERT_TRUE(player.finish());
        ASSERT_EQ(player.m_clicked.size(), picked + 3);
        EXPECT_EQ(Names(player.m_clicked.end() - 3, player.m_clicked.end()),
                  (Names{"piece of ticket 1", "piece of ticket 2", "piece of ticket 3"}));
        EXPECT_EQ(level->m_found_item_layers.size(), picked + 3);
        // No click went wrong: no wrong-click tone among the sounds.
        for (const std::string& sound : game.take_sounds()) {
            // rfind from position 0 is a prefix test for "error_".
            EXPECT_EQ(sound.rfind("error_", 0), std::string::npos) << sound;
        }

        // The dialog and its tune a second after the last find.
        game.run_for(0.9);
        EXPECT_FALSE(level->m_is_done);
        EXPECT_EQ(game.screens().front(), "level_1");
        game.run_for(0.2);
        EXPECT_TRUE(level->m_is_done);
        ASSERT_TRUE(on_top(game, "Click Dialog", 5.0));
        EXPECT_EQ(game.music().front(), "win_theme.ogg");
        const GameScreen::LevelId terminal{"level_1", "ho_level_0"};
        EXPECT_EQ(screen.m_complete_levels, std::vector<GameScreen::LevelId>{terminal});
        // A completed level is no longer listed among the levels in progress.
        EXPECT_EQ(screen.m_progress_levels.count(terminal), 0u);

        // This click closes the Click Dialog; the puzzle then has up to 120 s to come on top.
        game.click_at(512, 384);
        ASSERT_TRUE(game.run_until([&] { return puzzle_on_top(game) != nullptr; }, 120.0));
        // Recorded while the puzzle is up; being under 1800 shows the countdown has run.
        countdown = screen.m_timer;
        EXPECT_LT(countdown, 1800.0f);
        game.close_window();
        EXPECT_FALSE(game.application().is_running());
        // Copied after the window closes, so anything written on close is included.
        saves = files_of(game.user_folder());
    }

    // Same settings with the player entry cleared and the first run's user files put in place.
    GameHarness::Settings again = settings(threaded);
    again.player.clear();
    again.user_files = saves;
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(again, 300.0));
    GameScreen& screen = game.game_screen();
    // Read back from the profile: the Terminal is complete, nothing of it kept.
    const GameScreen::LevelId terminal{"level_1", "ho_level_0"};
    EXPECT_EQ(screen.m_complete_levels, std::vector<GameScreen::LevelId>{terminal});
    EXPECT_EQ(screen.m_progress_levels.count(terminal), 0u);
    EXPECT_EQ(screen.m_current_chapter_name, "chapter_0");

    ASSERT_TRUE(game.click("Main Menu/start_game -n"));
    ASSERT_TRUE(on_top(game, "Yes No Cancel Dialog", 5.0));
    ASSERT_TRUE(game.click("Yes No Cancel Dialog/yes -n"));
    ASSERT_TRUE(on_top(game, "chapter_0", 120.0));
    // The restored countdown must be within half a second of the one recorded before closing.
    EXPECT_NEAR(screen.m_timer, countdown, 0.5f);
    const auto slots = screen.m_chapter_screen->level_slots();
    ASSERT_EQ(slots.count("level_1"), 1u);
    EXPECT_TRUE(slots.at("level_1")->m_enabled);
    ASSERT_TRUE(game.click("chapter_0/level1_img -n"));
    ASSERT_TRUE(game.run_until([&] { return puzzle_on_top(game) != nullptr; }, 120.0));
    // The slot now leads straight to the puzzle, so no Terminal is built as the current level.
    EXPECT_FALSE(std::dynamic_pointer_cast<kq::ho_game::TerminalHOLevelScreen>(screen.m_current_level));
    // The ticket put together by dragging its pieces ends with the dialog.
    ASSERT_TRUE(PhotosPlayer::finish(game, puzzle_on_top(game)));
    ASSERT_TRUE(on_top(game, "Click Dialog", 5.0));
}

} // namespace

// Inline level job.
TEST(TerminalPlay, ANewTimedGameEndsTheTerminalByHandAndContinuesAfterARestart)
{
    play_the_terminal(false);
}

// The same run with the level's loading job on a thread.
TEST(TerminalPlay, TheSameWithTheLevelJobOnAThread)
{
    play_the_terminal(true);
}
