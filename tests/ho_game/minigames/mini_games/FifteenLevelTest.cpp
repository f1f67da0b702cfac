#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MiniGameSupport.h"
#include "ho_game/minigames/FifteensLevelScreen.h"
#include "kq/CRandom.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/DraggingControl.h"
#include "support/ControlLookup.h"
#include "support/MiniGamePlayer.h"

using kq::ho_game::FifteensLevelScreen;
using kq::test_support::MiniGameGame;
using kq::test_support::MiniGamePlayer;
using kq::test_support::cells;
using kq::test_support::Names;
using kq::test_support::x_of;
using kq::test_support::y_of;

namespace {

std::string stone_in(const FifteensLevelScreen& level, int cell)
{
    for (const auto& entry : level.m_stones) {
        if (entry.second.m_current_cell == cell) {
            return entry.first;
        }
    }
    return "";
}

// Each holder stands where its cell is, counted from where the layout put it at home.
void expect_holders_at_their_cells(const FifteensLevelScreen& level, const std::map<std::string, float>& home_x,
                                   const std::map<std::string, float>& home_y)
{
    for (const auto& entry : level.m_stones) {
        const int home = entry.second.m_home_cell;
        const int now = entry.second.m_current_cell;
        EXPECT_EQ(x_of(*entry.second.m_holder), home_x.at(entry.first) + float(now % 4 - home % 4) * 88.0f)
            << entry.first;
        EXPECT_EQ(y_of(*entry.second.m_holder), home_y.at(entry.first) - float(now / 4 - home / 4) * 88.0f)
            << entry.first;
    }
}

bool note_playing(const FifteensLevelScreen& level)
{
    const auto note = level.find_animation("note");
    return note && note->m_is_playing;
}

} // namespace

// Up is towards the cell 4 higher; a row does not wrap into the next one.
TEST(FifteenLevel, AStoneMovesOnlyTowardsTheEmptyCellBesideIt)
{
    MiniGameGame game;
    ASSERT_TRUE(game.start());
    const auto level = std::make_shared<FifteensLevelScreen>(game.m_screen->context(), "level_mini", game.m_screen);
    level->build_scene(kq::test_support::fifteen_after_slides({}));
    struct Case
    {
        int stone_cell;
        int empty_cell;
        int direction;
    };
    const Case cases[] = {
        {5, 9, FifteensLevelScreen::up},     {5, 6, FifteensLevelScreen::right}, {5, 1, FifteensLevelScreen::down},
        {5, 4, FifteensLevelScreen::left},   {3, 4, FifteensLevelScreen::none},  {4, 3, FifteensLevelScreen::none},
        {11, 12, FifteensLevelScreen::none}, {12, 11, FifteensLevelScreen::none}, {12, 13, FifteensLevelScreen::right},
        {15, 14, FifteensLevelScreen::left}, {5, 10, FifteensLevelScreen::none},  {5, 0, FifteensLevelScreen::none},
    };
    auto& stone = level->m_stones.at("stone_7");
    for (const Case& c : cases) {
        stone.m_current_cell = c.stone_cell;
        level->m_empty_cell = c.empty_cell;
        EXPECT_EQ(level->move_direction("stone_7"), c.direction) << c.stone_cell << " to " << c.empty_cell;
    }
    EXPECT_EQ(level->move_direction("stone_99"), FifteensLevelScreen::none);
}

// From the solved board: at most 8 stones home, reachable, holders where
// their cells are; a board where every draw is wasted stops after the bound.
TEST(FifteenLevel, TheScrambleEndsWithinItsBoundWithAtMostEightHomeAndSolvable)
{
    MiniGameGame game;
    ASSERT_TRUE(game.start());
    const auto level = std::make_shared<FifteensLevelScreen>(game.m_screen->context(), "level_mini", game.m_screen);
    level->build_scene(kq::test_support::fifteen_after_slides({}));
    ASSERT_EQ(level->m_stones.size(), 15u);
    std::map<std::string, float> home_x;
    std::map<std::string, float> home_y;
    for (const auto& entry : level->m_stones) {
        home_x[entry.first] = x_of(*entry.second.m_holder);
        home_y[entry.first] = y_of(*entry.second.m_holder);
    }
    const auto solve = [&] {
        for (const auto& entry : level->m_stones) {
            level->move_stone_to_cell(entry.first, entry.second.m_home_cell);
        }
        level->m_empty_cell = 0;
    };
    for (uint32_t seed = 1; seed <= 500; ++seed) {
        solve();
        kq::csrand(seed);
        level->scramble();
        EXPECT_LE(level->stones_at_home(), 8) << seed;
        const auto current = cells(*level);
        const std::map<std::string, int32_t> now(current.begin(), current.end());
        EXPECT_TRUE(level->is_reachable(now, level->m_empty_cell)) << seed;
        if (seed % 100 == 0) {
            expect_holders_at_their_cells(*level, home_x, home_y);
        }
    }

    // A draw off the board is wasted: from cell 0 both the left and the lower neighbour are off it.
    solve();
    uint32_t seed = 1;
    for (;; ++seed) {
        kq::csrand(seed);
        const int k = kq::crand() % 4;
        if (k == 0 || k == 3) {
            break;
        }
    }
    kq::csrand(seed);
    level->random_move();
    EXPECT_EQ(level->m_empty_cell, 0);
    EXPECT_EQ(level->stones_at_home(), 15);

    // No stone next to the empty cell: every draw is wasted, and the scramble stops at the bound.
    level->m_empty_cell = 99;
    kq::csrand(7);
    level->scramble();
    const int after_scramble = kq::crand();
    kq::csrand(7);
    for (int i = 0; i < FifteensLevelScreen::scramble_draws; ++i) {
        kq::crand();
    }
    EXPECT_EQ(kq::crand(), after_scramble);
    EXPECT_EQ(level->stones_at_home(), 15);
}

// Three slides from solved, empty cell 6: stones slide along one axis, at
// most a cell, whole pixels; a release completes the move, a click too; a
// stone that cannot move springs back with the sound. Solved, "note" plays
// and its end brings the dialog; stones then always spring back.
TEST(FifteenLevel, StonesSlideByDragOrClickAndTheSolvedBoardPlaysTheNoteThenTheDialog)
{
    MiniGameGame game;
    ASSERT_TRUE(game.start());
    const auto level = game.push<FifteensLevelScreen>(kq::test_support::fifteen_after_slides({1, 5, 6}));
    ASSERT_EQ(level->m_empty_cell, 6);
    game.m_game.take_sounds();

    // The stone in cell 5 moves right: it follows the pointer's moves along x only, towards the
    // empty cell and by one cell at most; released anywhere, it moves.
    const std::string left_stone = stone_in(*level, 5);
    const auto& holder = *level->m_stones.at(left_stone).m_holder;
    const float start_x = x_of(holder);
    const float start_y = y_of(holder);
    int32_t x = 0;
    int32_t y = 0;
    kq::test_support::centre_of(const_cast<kq::base_game::DraggingControl&>(holder), x, y);
    game.m_game.press_at(x, y);
    ASSERT_TRUE(holder.m_is_dragging);
    game.m_game.move_pointer(x - 40, y + 30);
    EXPECT_EQ(x_of(holder), start_x);
    EXPECT_EQ(y_of(holder), start_y);
    game.m_game.move_pointer(x + 30, y + 30);
    EXPECT_EQ(x_of(holder), start_x + 70.0f);
    EXPECT_EQ(y_of(holder), start_y);
    game.m_game.move_pointer(x + 200, y);
    EXPECT_EQ(x_of(holder), start_x + 88.0f);
    game.m_game.move_pointer(x - 20, y);
    EXPECT_EQ(x_of(holder), start_x);
    game.m_game.release();
    EXPECT_EQ(x_of(holder), start_x + 88.0f);
    EXPECT_EQ(level->m_stones.at(left_stone).m_current_cell, 6);
    EXPECT_EQ(level->m_empty_cell, 5);
    EXPECT_EQ(game.count_sounds("statue_piece_0.wav"), 1);

    // A stone not beside the empty cell: the sound, nothing moves.
    const auto before = cells(*level);
    ASSERT_TRUE(MiniGamePlayer::click_cell(game.m_game, *level, 15));
    EXPECT_EQ(cells(*level), before);
    EXPECT_EQ(game.count_sounds("statue_piece_0.wav"), 1);

    // Clicks the rest of the way.
    for (const int cell : {1, 0}) {
        ASSERT_TRUE(MiniGamePlayer::click_cell(game.m_game, *level, cell));
        EXPECT_EQ(level->m_empty_cell, cell);
    }
    EXPECT_EQ(level->stones_at_home(), 15);
    EXPECT_FALSE(level->m_moves_enabled);
    EXPECT_TRUE(note_playing(*level));
    game.m_game.run_for(2.0, 0.1);
    EXPECT_EQ(game.m_screen->m_completed, Names{});
    game.m_game.run_for(1.0, 0.1);
    EXPECT_EQ(game.m_screen->m_completed, Names{"level_mini/fifteens_level_0"});

    // Under the dialog the board is still there: a stone dragged into the empty cell springs back.
    const std::string beside = stone_in(*level, 1);
    const auto& stone = *level->m_stones.at(beside).m_holder;
    const float stone_x = x_of(stone);
    game.m_game.take_sounds();
    level->on_stone_drag_begin(const_cast<kq::base_game::DraggingControl&>(stone));
    level->on_stone_drag_end(const_cast<kq::base_game::DraggingControl&>(stone));
    EXPECT_EQ(x_of(stone), stone_x);
    EXPECT_EQ(level->m_stones.at(beside).m_current_cell, 1);
    EXPECT_EQ(game.count_sounds("statue_piece_0.wav"), 1);
}

// The skip plays "note" and leaves the stones where they are; its end brings the dialog.
TEST(FifteenLevel, TheSkipPlaysTheNoteWithTheStonesUnmoved)
{
    MiniGameGame game;
    ASSERT_TRUE(game.start());
    const auto level = game.push<FifteensLevelScreen>();
    EXPECT_LE(level->stones_at_home(), 8);
    const auto scrambled = cells(*level);
    game.m_game.run_for(60.5, 0.5);
    ASSERT_TRUE(game.m_game.click("level_mini/skip_it -n"));
    ASSERT_TRUE(game.m_game.settle());
    ASSERT_TRUE(game.m_game.click(game.m_game.screens().front() + "/yes -n"));
    ASSERT_TRUE(game.m_game.settle());
    EXPECT_FALSE(level->m_moves_enabled);
    EXPECT_TRUE(note_playing(*level));
    EXPECT_EQ(cells(*level), scrambled);
    game.m_game.run_for(3.0, 0.1);
    EXPECT_EQ(game.m_screen->m_completed, Names{"level_mini/fifteens_level_0"});
    EXPECT_EQ(game.m_screen->m_finished, Names{});
    EXPECT_EQ(cells(*level), scrambled);

    // Stones then spring back whatever is clicked.
    const std::string beside = stone_in(*level, level->m_empty_cell % 4 > 0 ? level->m_empty_cell - 1 : level->m_empty_cell + 1);
    const auto& stone = *level->m_stones.at(beside).m_holder;
    level->on_stone_drag_begin(const_cast<kq::base_game::DraggingControl&>(stone));
    EXPECT_EQ(level->m_direction, FifteensLevelScreen::none);
}
