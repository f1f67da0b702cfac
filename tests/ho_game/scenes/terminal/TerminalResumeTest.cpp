/*
 * Leaves the Terminal part-way, closes the window, and checks that a restart over the saved
 * per-user files brings the level back exactly as it was left. play_and_quit plays either half of
 * the first group, including a sound host and one piece of a two-piece row, and then takes a hint,
 * or it clears the first group and finds one ticket piece. Before closing, it records rows,
 * counts, found layers, the host and the hinted item in a Left. resume_the_terminal compares the
 * rebuilt level against that record: the rows, hidden found layers and shadows, the silent host
 * and the placement of the hint. It then finishes the level and checks that the level is counted
 * complete.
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
#include "ho_game/levels/ItemName.h"
#include "ho_game/levels/ItemsContainer.h"
#include "ho_game/levels/SoundSource.h"
#include "ho_game/levels/SoundSourcesContainer.h"
#include "ho_game/scenes/SceneScreens.h"
#include "ho_game_application/WindowApplication.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/MaskedControl.h"
#include "support/GameHarness.h"
#include "support/HOPlayer.h"
#include "support/StandInLevelScreen.h"

namespace {

using kq::ho_game::GameScreen;
using kq::ho_game::TerminalHOLevelScreen;
using kq::test_support::GameHarness;
using kq::test_support::HOPlayer;
using Names = std::vector<std::string>;
using kq::test_support::terminal::Files;
using kq::test_support::terminal::files_of;
using kq::test_support::terminal::on_top;
using kq::test_support::terminal::settings;

// The rows still to find, in order, with their counts.
Names rows_to_find(const TerminalHOLevelScreen& level)
{
    // Each entry is "name:count" in container order, for example "piece of ticket:2"; rows with
    // nothing left are skipped, so a finished level gives an empty list.
    Names rows;
    for (const auto& item : level.m_items_container->m_items) {
        if (item->m_remaining_count > 0) {
            rows.push_back(item->m_name + ":" + std::to_string(item->m_remaining_count));
        }
    }
    return rows;
}

std::shared_ptr<kq::ho_game::BaseItem> shown_row(const TerminalHOLevelScreen& level, const std::string& layer)
{
    // item_name maps a layer to its row; null when that row is not visible or has nothing left to
    // find.
    const auto row = level.m_items_container->find_visible_item(kq::ho_game::item_name(layer));
    return row && row->m_remaining_count > 0 ? row : nullptr;
}

bool sounding(const TerminalHOLevelScreen& level, const std::string& host)
{
    // True if any source hosted by this layer is active; false when the host has no source at all.
    bool any = false;
    for (const auto& source : level.m_sound_sources->m_sources) {
        if (source->m_host_name == host) {
            any = any || source->m_is_active;
        }
    }
    return any;
}

std::shared_ptr<TerminalHOLevelScreen> the_terminal(GameHarness& game)
{
    // Null when the current level is not a Terminal.
    return std::dynamic_pointer_cast<TerminalHOLevelScreen>(game.game_screen().m_current_level);
}

// What was left at close: the rows to find, the remaining count, the found layers, and the chosen
// sound host and hinted item, both of which stay empty in the ticket-group case.
struct Left
{
    Names rows;
    int32_t count = 0;
    Names found;
    std::string host;
    std::string hinted;
};

// Half of "default" found by hand (a sound host and one piece of a
// two-piece item among them), then a hint; or, in the "ticket" group, one
// piece found. Then the window is closed.
void play_and_quit(GameHarness& game, bool in_ticket_group, Left& left)
{
    ASSERT_TRUE(game.click("Main Menu/start_game -n"));
    ASSERT_TRUE(on_top(game, "Yes No Cancel Dialog", 5.0));
    ASSERT_TRUE(game.click("Yes No Cancel Dialog/yes -n"));
    ASSERT_TRUE(on_top(game, "chapter_0", 120.0));
    ASSERT_TRUE(game.click("chapter_0/level1_img -n"));
    ASSERT_TRUE(on_top(game, "Yes No Dialog", 120.0));
    ASSERT_TRUE(game.click("Yes No Dialog/no -n"));
    ASSERT_TRUE(on_top(game, "level_1", 5.0));
    const auto level = the_terminal(game);
    ASSERT_TRUE(level);
    game.run_for(3.0);
    HOPlayer player(game);

    if (in_ticket_group) {
        // Same loop as the full play: it runs until only the "ticket" group remains, and then one
        // more find takes one piece.
        while (level->m_layer_groups.size() == 2u) {
            const size_t clicks = player.m_clicked.size();
            ASSERT_TRUE(game.run_until([&] { return player.find_next() || player.m_clicked.size() != clicks; }, 5.0));
        }
        ASSERT_TRUE(game.run_until([&] { return player.find_next(); }, 5.0));
        ASSERT_EQ(level->m_layer_groups.front().m_name, "ticket");
    } else {
        // A snapshot of the first group's layer names, taken before any find.
        const Names group = [&] {
            Names names;
            for (const auto& layer : level->m_layer_groups.front().m_layers) {
                names.push_back(layer->m_name);
            }
            return names;
        }();
        // The first host in this order that is in the group becomes the one to find, so
        // "walkie-talkie 2" wins when present.
        for (const char* host : {"walkie-talkie 2", "airplane", "clock 2"}) {
            if (left.host.empty() && std::find(group.begin(), group.end(), host) != group.end()) {
                left.host = host;
            }
        }
        ASSERT_FALSE(left.host.empty()) << "no sound host among the picked layers";
        // One piece of a two-piece row; the other stays to find.
        std::string kept;
        // Clicks one layer of the first shown row that needs two finds and is not the host, and
        // keeps another layer of that row as kept; kept is never clicked afterwards, so that row
        // stays at one left.
        for (const std::string& name : group) {
            const auto row = shown_row(*level, name);
            if (kept.empty() && row && row->m_remaining_count == 2 && name != left.host) {
                // A failing ASSERT inside this helper only returns from the helper, which is why
                // the caller checks HasFatalFailure.
                ASSERT_TRUE(player.click_in_view(*level->find_scene_layer(name), name));
                for (const std::string& other : group) {
                    if (other != name && kq::ho_game::item_name(other) == row->m_name) {
                        kept = other;
                    }
                }
            }
        }
        ASSERT_FALSE(kept.empty()) << "no two-piece row shown";
        // Integer half: a 35-layer group gives 17.
        const size_t half = group.size() / 2;
        // Goes on until at least half the group is found and the host is among the finds.
        while (level->m_found_item_layers.size() < half ||
               std::find(level->m_found_item_layers.begin(), level->m_found_item_layers.end(), left.host) ==
                   level->m_found_item_layers.end()) {
            std::string next;
            // The host is clicked first whenever it is shown and enabled.
            if (shown_row(*level, left.host) && level->find_scene_layer(left.host)->m_enabled) {
                next = left.host;
            }
            // Otherwise the first enabled, shown layer other than kept is clicked.
            for (const auto& layer : level->m_layer_groups.front().m_layers) {
                if (next.empty() && layer->m_name != kept && layer->m_enabled && shown_row(*level, layer->m_name)) {
                    next = layer->m_name;
                }
            }
            // Nothing can be clicked yet, for example while rows wait to come in, so time moves on
            // a tenth of a second and the search runs again.
            if (next.empty()) {
                game.run_for(0.1);
                continue;
            }
            ASSERT_TRUE(player.click_in_view(*level->find_scene_layer(next), next));
        }
        // A found host's source must be silent.
        EXPECT_FALSE(sounding(*level, left.host));
        // The hint button may be disabled at first; the item it names is what the restart must
        // restore.
        ASSERT_TRUE(game.run_until([&] { return level->m_hint_button->m_enabled; }, 15.0));
        ASSERT_TRUE(game.click("level_1/get_hint -n"));
        left.hinted = level->m_hinted_item;
        ASSERT_FALSE(left.hinted.empty());
    }
    // The record is taken just before closing, after all finds and the hint.
    left.rows = rows_to_find(*level);
    left.count = level->remaining_items_count();
    left.found = level->m_found_item_layers;
    game.close_window();
    EXPECT_FALSE(game.application().is_running());
}

// The Terminal left mid-level and the window closed; a second start over the
// same per-user folder continues it as it was left, and it can be finished.
void resume_the_terminal(bool in_ticket_group, bool threaded)
{
    Left left;
    Files saves;
    {
        GameHarness game;
        ASSERT_TRUE(game.start_at_main_menu(settings(threaded), 300.0));
        play_and_quit(game, in_ticket_group, left);
        // Stops here if play_and_quit hit a fatal failure, since its ASSERTs returned only from
        // it.
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
        saves = files_of(game.user_folder());
    }

    GameHarness::Settings again = settings(threaded);
    again.player.clear();
    again.user_files = saves;
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(again, 300.0));
    GameScreen& screen = game.game_screen();
    ASSERT_TRUE(game.click("Main Menu/start_game -n"));
    ASSERT_TRUE(on_top(game, "Yes No Cancel Dialog", 5.0));
    ASSERT_TRUE(game.click("Yes No Cancel Dialog/yes -n"));
    ASSERT_TRUE(on_top(game, "chapter_0", 120.0));
    // The chapter screen reports the same number left as the level did before closing.
    EXPECT_EQ(screen.level_remaining_count("level_1"), left.count);
    ASSERT_TRUE(game.click("chapter_0/level1_img -n"));
    // No help offer on a resumed level.
    ASSERT_TRUE(on_top(game, "level_1", 120.0));
    const auto level = the_terminal(game);
    ASSERT_TRUE(level);
    game.run_for(0.5);
    EXPECT_EQ(game.screens().front(), "level_1");
    EXPECT_EQ(rows_to_find(*level), left.rows);
    EXPECT_EQ(level->m_found_item_layers, left.found);
    // Found layers stay hidden after the restart; a layer's "-shadow" twin is checked only when it
    // exists.
    for (const std::string& name : left.found) {
        EXPECT_FALSE(level->find_scene_layer(name)->m_visible) << name;
        if (const auto shadow = level->find_scene_layer(name + " -shadow")) {
            EXPECT_FALSE(shadow->m_visible) << name;
        }
    }
    if (!left.host.empty()) {
        EXPECT_FALSE(sounding(*level, left.host));
    }
    // The hint survives the restart: the same item, moved under "picture back", with the button
    // still disabled.
    if (!left.hinted.empty()) {
        EXPECT_EQ(level->m_hinted_item, left.hinted);
        EXPECT_EQ(level->find_scene_layer(left.hinted)->parent()->m_name, "picture back");
        EXPECT_FALSE(level->m_hint_button->m_enabled);
    }
    if (in_ticket_group) {
        ASSERT_EQ(level->m_layer_groups.size(), 1u);
        EXPECT_EQ(level->m_layer_groups.front().m_name, "ticket");
        // One of the three pieces was found, so two remain.
        EXPECT_EQ(left.rows, Names{"piece of ticket:2"});
    }

    HOPlayer player(game);
    ASSERT_TRUE(player.finish());
    // The level must be done within 2 s of the last find.
    ASSERT_TRUE(game.run_until([&] { return level->m_is_done; }, 2.0));
    ASSERT_TRUE(on_top(game, "Click Dialog", 5.0));
    const GameScreen::LevelId terminal{"level_1", "ho_level_0"};
    EXPECT_EQ(screen.m_complete_levels, std::vector<GameScreen::LevelId>{terminal});
}

} // namespace

// The level's job inline and on a thread: the same picks, so the same checks.
class TerminalResume : public ::testing::TestWithParam<bool>
{
};

TEST_P(TerminalResume, HalfOfTheFirstGroupAndAHintComeBackAfterARestart)
{
    resume_the_terminal(false, GetParam());
}

// Names the two instances after the parameter: Inline for false and OnAThread for true.
INSTANTIATE_TEST_SUITE_P(Jobs, TerminalResume, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "OnAThread" : "Inline";
                         });

// The ticket case runs with the job inline only.
TEST(TerminalTicketResume, TheTicketGroupComesBackAfterARestart)
{
    resume_the_terminal(true, false);
}
