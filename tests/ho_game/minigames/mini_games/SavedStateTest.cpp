/*
 * Checks that the statue and fifteen mini-games write their progress into a Parameter tree and
 * rebuild from one. Each test starts the game at its main menu, then either plays a level, saves
 * it, pops it and pushes a new level built from the saved tree, or builds levels straight from
 * hand-made or edited trees. Statue checks compare placed keys, remaining counts and what is
 * shown; fifteen checks compare stone cells, holder positions, the empty cell and whether slides
 * can reach the arrangement. Restored levels are expected to keep the hint off.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "MiniGameSupport.h"
#include "ho_game/minigames/FifteensLevelScreen.h"
#include "ho_game/minigames/StatueLevelScreen.h"
#include "ho_game/minigames/StatuePiece.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/DraggingControl.h"
#include "support/MiniGamePlayer.h"

using kq::base_game::Parameter;
using kq::ho_game::FifteensLevelScreen;
using kq::ho_game::StatueLevelScreen;
using kq::test_support::MiniGameGame;
using kq::test_support::MiniGamePlayer;
using kq::test_support::cells;
using kq::test_support::Names;
using kq::test_support::x_of;
using kq::test_support::y_of;
using StoneCells = std::vector<std::pair<std::string, std::string>>;

namespace {

// Builds the level the way push does, but never pushes it onto the screens manager or settles, so
// one running game can check many trees without popping between them.
template <class Screen>
std::shared_ptr<Screen> built(MiniGameGame& game, const std::shared_ptr<Parameter>& state)
{
    auto level = std::make_shared<Screen>(game.m_screen->context(), "level_mini", game.m_screen);
    level->m_is_scene_built = true;
    level->build_scene(state);
    return level;
}

// Every piece still loose dropped on its place through the callbacks, in an order its dependencies allow.
void place_the_rest(StatueLevelScreen& level)
{
    // The outer loop runs once per piece, so a piece skipped because what it rests on was still
    // loose gets another pass after that piece is placed.
    for (size_t round = 0; round < level.m_pieces.size(); ++round) {
        for (const auto& entry : level.m_pieces) {
            // Placed pieces, and pieces that can_be_placed rejects, wait for a later round.
            if (entry.second->m_placed || !entry.second->can_be_placed()) {
                continue;
            }
            auto& holder = *level.m_holders.at(entry.first);
            const auto& place = *entry.second->m_place_layer;
            const auto& companion = *level.m_companions.at(entry.first);
            // The holder is moved so that its child companion lands on the place layer: holder
            // position = place position minus companion offset. The drag callbacks are called
            // directly, with no pointer input.
            level.on_piece_drag_begin(holder);
            holder.set_position(x_of(place) - x_of(companion), y_of(place) - y_of(companion));
            level.on_piece_drag_end(holder);
        }
    }
}

// Stone c in cell c for c = 1..15, with cell 0 empty: the board fifteen_after_slides({}) writes.
StoneCells solved_cells()
{
    StoneCells stones;
    for (int c = 1; c < 16; ++c) {
        stones.push_back({"stone_" + std::to_string(c), std::to_string(c)});
    }
    return stones;
}

} // namespace

// Saved mid-way, the tree holds the pieces in placing order; a level built
// from it shows them placed, counts the rest, and can be finished.
TEST(MiniGameSavedState, AStatueRoundTripsMidWayAndFinishes)
{
    MiniGameGame game;
    ASSERT_TRUE(game.start());
    const auto level = game.push<StatueLevelScreen>();
    // Dragged in dependency order, since p2 fits only once p1 is placed.
    ASSERT_TRUE(MiniGamePlayer::drag_piece(game.m_game, *level, "p1"));
    ASSERT_TRUE(MiniGamePlayer::drag_piece(game.m_game, *level, "p2"));
    const std::shared_ptr<Parameter> state = level->save_state();
    const auto placed = state->find_child("placed_pieces");
    ASSERT_TRUE(placed);
    // The count is stored as text and matches the number of "piece" entries.
    EXPECT_EQ(placed->m_value, "2");
    ASSERT_EQ(placed->m_parameters.size(), 2u);
    EXPECT_EQ(placed->m_parameters[0]->m_name, "piece");
    EXPECT_EQ(placed->m_parameters[0]->m_value, "p1");
    EXPECT_EQ(placed->m_parameters[1]->m_value, "p2");
    // Popped so the restored level comes in over the menu.
    game.pop();

    const auto restored = game.push<StatueLevelScreen>(state);
    EXPECT_EQ(restored->m_placed_keys, (Names{"p1", "p2"}));
    // Five pieces, two of them restored as placed: 5 - 2 = 3.
    EXPECT_EQ(restored->remaining_items_count(), 3);
    // A restored piece looks fitted: its holder is hidden and its place layer is shown.
    EXPECT_FALSE(restored->m_holders.at("p2")->m_visible);
    EXPECT_TRUE(restored->m_pieces.at("p2")->m_place_layer->m_visible);
    ASSERT_TRUE(MiniGamePlayer::finish_statue(game.m_game, *restored));
    // Completion follows the last fit by about a second, so 1.2 s covers it.
    game.m_game.run_for(1.2);
    EXPECT_EQ(game.m_screen->m_completed, Names{"level_mini/statue_level_0"});
}

TEST(MiniGameSavedState, AStatueRestoredCompleteQueuesItsCompletion)
{
    MiniGameGame game;
    ASSERT_TRUE(game.start());
    // Saved in an order no play gives: every restored piece counts as placed anyway.
    const auto level = game.push<StatueLevelScreen>(kq::test_support::statue_state({"p5", "p4", "p3", "p2", "p1"}));
    EXPECT_EQ(level->remaining_items_count(), 0);
    game.m_game.run_for(1.2);
    EXPECT_EQ(game.m_screen->m_completed, Names{"level_mini/statue_level_0"});
}

// Edited profiles: whatever the tree, the statue counts what is loose, never
// completes with pieces loose, and the loose pieces can all be placed.
TEST(MiniGameSavedState, ADamagedStatueTreeEndsPlayable)
{
    MiniGameGame game;
    ASSERT_TRUE(game.start());
    struct Case
    {
        std::string what;
        std::shared_ptr<Parameter> state;
        Names placed;
    };
    // Replaces the count text, so the count disagrees with the number of entries.
    auto with_count = [](const Names& keys, const std::string& count) {
        auto state = kq::test_support::statue_state(keys);
        state->find_child("placed_pieces")->m_value = count;
        return state;
    };
    // A root with no "placed_pieces" node, saved with its hint flag on; the hint is still expected
    // off below.
    auto without_node = kq::test_support::common_state("statue_level_0", true);
    const Case cases[] = {
        {"unknown key", kq::test_support::statue_state({"p1", "zz", "p2"}), {"p1", "p2"}},
        {"a key twice", kq::test_support::statue_state({"p1", "p1", "p1", "p1", "p1"}), {"p1"}},
        {"out of order", kq::test_support::statue_state({"p3", "p2", "p1"}), {"p3", "p2", "p1"}},
        {"count 2^31-1", with_count({"p1", "p2"}, "2147483647"), {"p1", "p2"}},
        {"count -1", with_count({"p1", "p2"}, "-1"), {}},
        {"count not a number", with_count({"p1"}, "x"), {}},
        {"no node", without_node, {}},
    };
    // Unknown keys are dropped, repeated keys count once, and a count of -1 or non-numeric text
    // drops every entry.
    for (const Case& c : cases) {
        const auto level = built<StatueLevelScreen>(game, c.state);
        EXPECT_EQ(level->m_placed_keys, c.placed) << c.what;
        // For "unknown key", p1 and p2 are kept, so 5 - 2 = 3 remain.
        EXPECT_EQ(level->remaining_items_count(), int(5 - c.placed.size())) << c.what;
        EXPECT_FALSE(level->m_is_hint_enabled) << c.what;
        place_the_rest(*level);
        EXPECT_EQ(level->remaining_items_count(), 0) << c.what;
        EXPECT_EQ(level->m_placed_keys.size(), 5u) << c.what;
    }
}

// The tree: "pieces" with a "name" per stone holding "current" and
// "original", and "empty" at the root; restored, the stones stand where they were.
TEST(MiniGameSavedState, AFifteenRoundTripsMidWayAndASolvedOneWaitsForAMove)
{
    MiniGameGame game;
    ASSERT_TRUE(game.start());
    const auto level = game.push<FifteensLevelScreen>();
    // Clicks the cell left of the empty one, or the cell to its right when the empty cell is in
    // column 0, so the click always hits a neighbour on the same row. For example, empty at 4
    // gives 4 % 4 == 0, so cell 5 is clicked.
    ASSERT_TRUE(MiniGamePlayer::click_cell(game.m_game, *level, level->m_empty_cell % 4 > 0 ? level->m_empty_cell - 1
                                                                                         : level->m_empty_cell + 1));
    const std::shared_ptr<Parameter> state = level->save_state();
    const auto pieces = state->find_child("pieces");
    ASSERT_TRUE(pieces);
    EXPECT_EQ(pieces->m_value, "15");
    ASSERT_EQ(pieces->m_parameters.size(), 15u);
    EXPECT_EQ(pieces->m_parameters[0]->m_name, "name");
    // Entries are expected in stone-name order, and "original" holds the name without its "stone_"
    // prefix.
    EXPECT_EQ(pieces->m_parameters[0]->m_value, "stone_1");
    EXPECT_EQ(pieces->m_parameters[0]->find_child("original")->m_value, "1");
    ASSERT_TRUE(state->find_child("empty"));
    EXPECT_EQ(state->find_child("empty")->m_value, std::to_string(level->m_empty_cell));

    const auto restored = built<FifteensLevelScreen>(game, state);
    EXPECT_EQ(cells(*restored), cells(*level));
    EXPECT_EQ(restored->m_empty_cell, level->m_empty_cell);
    // Besides the cells, each holder must stand where it stood in the saved level.
    for (const auto& entry : level->m_stones) {
        EXPECT_EQ(x_of(*restored->m_stones.at(entry.first).m_holder), x_of(*entry.second.m_holder)) << entry.first;
        EXPECT_EQ(y_of(*restored->m_stones.at(entry.first).m_holder), y_of(*entry.second.m_holder)) << entry.first;
    }
    game.pop();

    // Solved when saved: nothing plays until a move, which unsolves it; the move back solves it.
    const auto solved = game.push<FifteensLevelScreen>(kq::test_support::fifteen_after_slides({}));
    EXPECT_EQ(solved->stones_at_home(), 15);
    EXPECT_TRUE(solved->m_moves_enabled);
    game.m_game.run_for(1.0);
    // A board that was already solved when saved plays no "note" and keeps moves enabled.
    EXPECT_FALSE(solved->find_animation("note")->m_is_playing);
    // Cell 1 slides stone_1 into the empty cell 0 and unsolves the board; clicking cell 0 slides
    // it back, which solves it, disables moves and plays the note.
    ASSERT_TRUE(MiniGamePlayer::click_cell(game.m_game, *solved, 1));
    EXPECT_TRUE(solved->m_moves_enabled);
    ASSERT_TRUE(MiniGamePlayer::click_cell(game.m_game, *solved, 0));
    EXPECT_FALSE(solved->m_moves_enabled);
    EXPECT_TRUE(solved->find_animation("note")->m_is_playing);
}

// An arrangement that is no permutation of the board, or one the slides
// cannot reach, is dropped for a scramble; a reachable one is kept, also
// when its empty cell's number and its distance from cell 0 differ in parity.
TEST(MiniGameSavedState, AFifteenKeepsOnlyArrangementsTheSlidesCanReach)
{
    MiniGameGame game;
    ASSERT_TRUE(game.start());
    struct Case
    {
        std::string what;
        std::shared_ptr<Parameter> state;
        bool kept;
    };
    auto edited = [](const std::function<void(StoneCells&, std::string&)>& edit, const std::string& count = "") {
        // Two slides from solved: cells 1 and 5 moved, the empty cell at 5.
        StoneCells stones = solved_cells();
        // Traced from fifteen_after_slides({1, 5}): stone_1 moves to cell 0, then stone_5 moves to
        // cell 1, which leaves cell 5 empty. This board keeps 13 stones at home.
        stones[0].second = "0";
        stones[4].second = "1";
        // Cell 5 is odd, but its distance from cell 0 is one row plus one column, which is 2 and
        // even: the parity case the comment above the test describes.
        std::string empty = "5";
        edit(stones, empty);
        return kq::test_support::fifteen_state(stones, empty, count);
    };
    const Case cases[] = {
        {"two slides, empty at 5", edited([](StoneCells&, std::string&) {}), true},
        {"count 2^31-1", edited([](StoneCells&, std::string&) {}, "2147483647"), true},
        {"unknown stone", edited([](StoneCells& s, std::string&) { s[3].first = "stone_99"; }), false},
        {"a stone twice", edited([](StoneCells& s, std::string&) { s[3] = s[2]; }), false},
        {"cell off the board", edited([](StoneCells& s, std::string&) { s[14].second = "16"; }), false},
        {"cell not a number", edited([](StoneCells& s, std::string&) { s[14].second = "x"; }), false},
        {"two stones in a cell", edited([](StoneCells& s, std::string&) { s[2].second = "2"; }), false},
        {"empty cell taken", edited([](StoneCells&, std::string& empty) { empty = "3"; }), false},
        {"empty cell off the board", edited([](StoneCells&, std::string& empty) { empty = "-1"; }), false},
        // One swap of two stones: the parity no slides give.
        {"stones 14 and 15 swapped", edited([](StoneCells& s, std::string&) { std::swap(s[13].second, s[14].second); }), false},
        {"no entries", kq::test_support::fifteen_state({}, "0", "-1"), true},
    };
    for (const Case& c : cases) {
        const auto level = built<FifteensLevelScreen>(game, c.state);
        const auto now = cells(*level);
        // Copied into an int32_t-valued map, the argument type is_reachable takes.
        const std::map<std::string, int32_t> arrangement(now.begin(), now.end());
        // Kept or scrambled, every built board must be one the slides can reach.
        EXPECT_TRUE(level->is_reachable(arrangement, level->m_empty_cell)) << c.what;
        EXPECT_FALSE(level->m_is_hint_enabled) << c.what;
        // A kept board keeps the 13 stones it had at home; a dropped one is replaced by a scramble
        // with at most 8 at home.
        if (c.kept) {
            EXPECT_GE(level->stones_at_home(), 13) << c.what;
        } else {
            EXPECT_LE(level->stones_at_home(), 8) << c.what;
        }
    }
    // The kept board must hold exactly the saved cells, and the solver must find a way back to
    // solved.
    const auto kept = built<FifteensLevelScreen>(game, edited([](StoneCells&, std::string&) {}));
    EXPECT_EQ(kept->m_empty_cell, 5);
    EXPECT_EQ(kept->m_stones.at("stone_1").m_current_cell, 0);
    EXPECT_EQ(kept->m_stones.at("stone_5").m_current_cell, 1);
    ASSERT_TRUE(!MiniGamePlayer::solution(*kept).empty());
}
