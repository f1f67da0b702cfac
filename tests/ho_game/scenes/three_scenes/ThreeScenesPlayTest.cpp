/*
 * Plays the Garage, Yacht and Underwater scenes through the harness, from story slots and from the
 * free play pages. For each story slot the test sets the chapter and completed levels on the game
 * screen, continues the game into the slot and finishes the level with an HOPlayer. It then checks
 * what comes after the dialog: a statue minigame, a yacht minigame, or a cutscene followed by the
 * chapter map with the slot gone. The free play test walks the pages with "more" and finishes each
 * level through to its record dialog. finish_to_dialog is shared by both and requires every group
 * cleared and every ticket checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/flow/play_through/EndToEnd.h"
#include "ho_game/levels/Ticket.h"
#include "ho_game/menus/LevelRecordScreen.h"
#include "ho_game/minigames/StatueLevelScreen.h"
#include "ho_game/minigames/YachtMinigameLevelScreen.h"
#include "ho_game/scenes/SceneScreens.h"
#include "support/GameHarness.h"
#include "support/HOPlayer.h"

namespace {

using kq::ho_game::BaseHOLevelScreen;
using kq::test_support::ChangeLog;
using kq::test_support::CutsceneEndings;
using kq::test_support::GameHarness;
using kq::test_support::HOPlayer;
using kq::test_support::Names;
using kq::test_support::is_complete;
using kq::test_support::play_on;
using kq::test_support::step_until;
using kq::test_support::top_screen;

// Counts the clicks on names that start with "ticket -".
size_t count_tickets(const Names& clicked)
{
    return size_t(std::count_if(clicked.begin(), clicked.end(),
                                [](const std::string& name) { return name.rfind("ticket -", 0) == 0; }));
}

// The level on top played by the player to its end: every row found, every
// ticket checked, then its dialog a second later.
void finish_to_dialog(GameHarness& game, ChangeLog& log, const BaseHOLevelScreen& level, HOPlayer& player)
{
    // After finish, no group is left, every ticket is checked, and each ticket took exactly one
    // click.
    ASSERT_TRUE(player.finish());
    EXPECT_TRUE(level.m_layer_groups.empty());
    for (const auto& [host, ticket] : level.m_tickets) {
        EXPECT_TRUE(ticket->m_checked) << host;
    }
    EXPECT_EQ(count_tickets(player.m_clicked), level.m_tickets.size());
    ASSERT_TRUE(step_until(game, log, [&] { return top_screen(game)->m_name == "Click Dialog"; }, 5.0));
}

} // namespace

// Each scene from its story slot, the map reached through a profile the game
// itself holds at that point: played to its dialog, then what follows it —
// the Garage's statue, the Yacht's map pieces, the Underwater's "cutscene20"
// and its map with the slot done.
TEST(ThreeScenesPlay, EachSceneFromItsStorySlotLeadsOnToWhatFollows)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(kq::test_support::play_settings({{"config", "system.custom_cursors", "false"}})));
    auto& screen = kq::test_support::counting(game);
    // Each row gives the chapter, the levels already complete, the slot to click, the level and
    // key it must open, and the number of tickets it must hold.
    const struct
    {
        const char* chapter;
        std::vector<std::pair<std::string, std::string>> done_before;
        const char* slot;
        const char* level;
        const char* key;
        size_t tickets;
    } slots[] = {
        {"chapter_0",
         {{"level_1", "ho_level_0"},
          {"level_1", "puzzle_level_0"},
          {"level_2", "la_1_ho_level"},
          {"level_2", "round_level_0"},
          {"level_3", "differences_level_2"}},
         "level4_img -n", "level_4", "ho_level_1", 4},
        {"chapter_3", {{"level_19", "ho_level_13"}, {"level_19", "letter_level_0"}}, "level5_img -n", "level_20",
         "yacht_ho_level", 2},
        {"chapter_4", {}, "level1_img -n", "level_21", "ho_level_underwater", 4},
    };
    for (const auto& slot : slots) {
        SCOPED_TRACE(slot.level);
        ChangeLog log(game);
        // Every slot after the first starts by going back to the main menu.
        if (game.screens().front() != "Main Menu") {
            screen.return_to_main_menu();
            ASSERT_TRUE(play_on(game, log));
        }
        // At the main menu no chapter screen exists yet.
        ASSERT_FALSE(screen.m_chapter_screen);
        // Sets the profile state directly, then continue_game opens the chapter from it.
        screen.m_current_chapter_name = slot.chapter;
        screen.m_complete_levels = slot.done_before;
        screen.continue_game();
        ASSERT_TRUE(play_on(game, log));
        ASSERT_EQ(top_screen(game)->m_name, slot.chapter);
        ASSERT_TRUE(game.click(std::string(slot.chapter) + "/" + slot.slot));
        ASSERT_TRUE(play_on(game, log));
        const auto level = std::dynamic_pointer_cast<BaseHOLevelScreen>(top_screen(game));
        ASSERT_TRUE(level);
        EXPECT_EQ(level->m_level_key, slot.key);
        EXPECT_EQ(level->m_tickets.size(), slot.tickets);
        // Saves taken before play; completing the level must add at least one.
        const int saves = screen.m_saves;
        HOPlayer player(game);
        finish_to_dialog(game, log, *level, player);
        EXPECT_TRUE(is_complete(screen, slot.level, slot.key));
        EXPECT_GT(screen.m_saves, saves);
        CutsceneEndings endings;
        ASSERT_TRUE(play_on(game, log, 60.0, &endings));
        const auto next = top_screen(game);
        // The Garage leads to the statue and the Yacht to its minigame, with no cutscene; the
        // Underwater plays "cutscene20", returns to its map and drops the slot.
        if (std::string(slot.level) == "level_4") {
            EXPECT_TRUE(std::dynamic_pointer_cast<kq::ho_game::StatueLevelScreen>(next)) << next->m_name;
            EXPECT_TRUE(endings.m_played.empty());
        } else if (std::string(slot.level) == "level_20") {
            EXPECT_TRUE(std::dynamic_pointer_cast<kq::ho_game::YachtMinigameLevelScreen>(next)) << next->m_name;
            EXPECT_TRUE(endings.m_played.empty());
        } else {
            EXPECT_EQ(endings.m_played, (Names{"cutscene20 end"}));
            EXPECT_EQ(next->m_name, slot.chapter);
            EXPECT_EQ(screen.m_chapter_screen->level_slots().count(slot.level), 0u);
        }
    }
}

// Free play: the Garage on the first page with its 40 and no tickets, the
// Yacht and the Underwater on the second as the story has them; each ends
// with its record dialog over its page.
TEST(ThreeScenesPlay, FreePlayScenesEndWithTheirRecords)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(kq::test_support::play_settings({{"config", "system.custom_cursors", "false"}})));
    auto& screen = kq::test_support::counting(game);
    ChangeLog log(game);
    // Free play must be made available before it can start.
    screen.m_is_freeplay_mode_available = true;
    screen.start_freeplay();
    ASSERT_TRUE(play_on(game, log));
    const struct
    {
        const char* page;
        const char* level;
        size_t finds;
        size_t tickets;
    } scenes[] = {
        {"freeplay_chapter_0", "level4", 40, 0},
        {"freeplay_chapter_1", "level18", 35, 2},
        {"freeplay_chapter_1", "level19", 35, 4},
    };
    for (const auto& scene : scenes) {
        SCOPED_TRACE(scene.level);
        // "more" moves to the next page when the scene is not on the current one.
        if (top_screen(game)->m_name != scene.page) {
            ASSERT_TRUE(game.click(top_screen(game)->m_name + "/more -n"));
            ASSERT_TRUE(play_on(game, log));
        }
        ASSERT_EQ(top_screen(game)->m_name, scene.page);
        ASSERT_TRUE(game.click(std::string(scene.page) + "/" + scene.level + "_img -n"));
        ASSERT_TRUE(play_on(game, log));
        const auto level = std::dynamic_pointer_cast<BaseHOLevelScreen>(top_screen(game));
        ASSERT_TRUE(level);
        EXPECT_EQ(level->m_tickets.size(), scene.tickets);
        HOPlayer player(game);
        finish_to_dialog(game, log, *level, player);
        // A row may ask for more than one find; the numbers and the tools hosting tickets come on top.
        EXPECT_GE(player.m_clicked.size() - count_tickets(player.m_clicked), scene.finds);
        ASSERT_TRUE(play_on(game, log));
        // The first Click Dialog passes, and the next one must be the level's record screen.
        ASSERT_TRUE(step_until(game, log, [&] { return top_screen(game)->m_name == "Click Dialog"; }, 5.0));
        EXPECT_TRUE(std::dynamic_pointer_cast<kq::ho_game::LevelRecordScreen>(top_screen(game)));
        // One timing is stored under the level's name.
        EXPECT_EQ(screen.m_level_timings.count(scene.level), 1u);
        ASSERT_TRUE(play_on(game, log));
        EXPECT_EQ(top_screen(game)->m_name, scene.page);
    }
}
