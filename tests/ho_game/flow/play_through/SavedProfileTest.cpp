/*
 * Checks that a saved players list and profile, copied from the fixtures folder into the per-user
 * files, are read back as written. The test starts the game at its main menu, continues as a
 * returning player to the map, then opens the first level. It compares the level's found layers
 * and remaining rows with what the profile holds. Two helpers read a fixture's bytes and wait
 * until a named screen is on top with no transition running.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/flow/ScreensManager.h"
#include "ho_game/levels/BaseItem.h"
#include "ho_game/levels/ItemsContainer.h"
#include "ho_game/scenes/SceneScreens.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/MaskedControl.h"
#include "support/BuildFolders.h"
#include "support/GameHarness.h"

namespace {

using kq::test_support::GameHarness;
using Names = std::vector<std::string>;

std::string fixture_bytes(const std::string& name)
{
    std::ifstream in(kq::test_support::BuildFolders::fixtures() + "/saved_profile/" + name, std::ios::binary);
    // A missing fixture gives an empty string here rather than an error, so the test asserts on
    // emptiness to name the file that failed.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool on_top(GameHarness& game, const std::string& name, double limit)
{
    // Waiting on the name alone could return while a slide or fade to that screen still runs.
    return game.run_until(
        [&] { return game.screens().front() == name && !game.screens_manager().is_changing(); }, limit);
}

} // namespace

// A players list and a profile an earlier build of the game wrote, its
// player five finds into the Terminal when the window was closed: the game
// reads them as they are and the level comes back as it was left.
TEST(SavedProfile, AProfileSavedMidLevelByAnEarlierBuildComesBackAsItWasLeft)
{
    GameHarness::Settings settings;
    settings.seed = 7;
    settings.options = {{"config", "game.need_splash", "false"}};
    // The files go in under their own names, as close_and_start_again passes the user folder's
    // files back in.
    for (const char* name : {"default.pm", "profile_0.profile"}) {
        settings.user_files.emplace_back(name, fixture_bytes(name));
        ASSERT_FALSE(settings.user_files.back().second.empty()) << name;
    }
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(settings, 300.0));
    EXPECT_EQ(game.message_boxes(), "");
    EXPECT_EQ(game.screens().front(), "Main Menu");

    ASSERT_TRUE(game.click("Main Menu/start_game -n"));
    ASSERT_TRUE(on_top(game, "Yes No Cancel Dialog", 5.0));
    ASSERT_TRUE(game.click("Yes No Cancel Dialog/yes -n"));
    ASSERT_TRUE(on_top(game, "chapter_0", 120.0));
    kq::ho_game::GameScreen& screen = game.game_screen();
    // The map's count must match the level's own remaining count checked at the end.
    EXPECT_EQ(screen.level_remaining_count("level_1"), 30);
    EXPECT_TRUE(screen.m_complete_levels.empty());

    ASSERT_TRUE(game.click("chapter_0/level1_img -n"));
    // A level begun before offers no help.
    ASSERT_TRUE(on_top(game, "level_1", 120.0));
    const auto level = std::dynamic_pointer_cast<kq::ho_game::TerminalHOLevelScreen>(screen.m_current_level);
    ASSERT_TRUE(level);
    const Names found{"walkie-talkie 2", "walkie-talkie 1", "teddy bear", "umbrella", "hat"};
    EXPECT_EQ(level->m_found_item_layers, found);
    for (const std::string& name : found) {
        EXPECT_FALSE(level->find_scene_layer(name)->m_visible) << name;
    }
    Names rows;
    for (const auto& item : level->m_items_container->m_items) {
        if (item->m_remaining_count > 0) {
            rows.push_back(item->m_name + ":" + std::to_string(item->m_remaining_count));
        }
    }
    // Rows with a count of 2 need two finds each: 22 rows of 1 plus 4 rows of 2 give the 30
    // remaining.
    EXPECT_EQ(rows, (Names{"suitcase:1", "lamp:1", "apple:1", "anchor:1", "passport:1", "bucket:1", "binoculars:1",
                           "cheese:1", "banana:1", "bottle:1", "envelope:1", "book:1", "helmet:1", "headphones:2",
                           "map:1", "coffee cup:1", "ball:1", "radio:2", "key:1", "ladder:1", "lantern:1",
                           "backpack:1", "kite:1", "telephone:2", "camera:1", "clock:2"}));
    EXPECT_EQ(level->remaining_items_count(), 30);
}
