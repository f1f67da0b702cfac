/*
 * Checks the DNA level's moves, releases, rows, stages, hints, full-board question, chain preview,
 * saved states and help offer. One DNAGame is started for the whole suite. TearDown pops every
 * screen above the main menu, so each test starts there. Boards are drawn as BoardRows and loaded
 * through saved trees by laid, which by default pushes the first level kind with seed 11.
 * DNAPlayer drives clicks and moves the way a person would, and game time is advanced with run_for
 * or settle before results are checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "DNAGame.h"
#include "ho_game/flow/ScreensManager.h"
#include "ho_game/levels/DNAItem.h"
#include "ho_game/levels/ItemsContainer.h"
#include "ho_game/menus/HelpScreen.h"
#include "ho_game/menus/TutorialPromtDialogScreen.h"
#include "kq/CRandom.h"
#include "kq/Exception.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/user_interface/TrueTypeTextControl.h"

namespace {

using kq::ho_game::BaseDNALevelScreen;
using kq::ho_game::CellPosition;
using kq::ho_game::DNAItem;
using kq::test_support::BoardRows;
using kq::test_support::DNAGame;
using kq::test_support::DNAPlayer;
using kq::test_support::SavedRow;
using Names = std::vector<std::string>;

const BoardRows empty_board(10, "..........");

// A board with the rows of the first level still to make.
std::vector<SavedRow> first_level_rows()
{
    // The reference counts add up to 7, the first level's total in the fresh-stage test.
    return {{"adenine", 6, 1}, {"cytosine", 6, 2}, {"guanine", 6, 1},
            {"guanine", 7, 1}, {"thymine", 6, 1},  {"thymine", 7, 1}};
}

// No two neighbours alike: every group is a single cell.
BoardRows patterned_board(int holes)
{
    // Each cell is 1 + (c + 2r) % 4. Neighbours one column, one row or one step diagonally apart
    // differ by 1, 2 or 3 modulo 4, so no two adjacent cells match. Row 0 reads 1234123412 and row
    // 1 reads 3412341234.
    BoardRows board(10, std::string(10, '.'));
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 10; ++c) {
            board[size_t(r)][size_t(c)] = char('1' + (c + 2 * r) % 4);
        }
    }
    // Holes are cut along the diagonal from (9, 9) upward: one hole frees (9, 9), and five free
    // (9, 9) through (5, 5).
    for (int h = 0; h < holes; ++h) {
        board[size_t(9 - h)][size_t(9 - h)] = '.';
    }
    return board;
}

// A position is {column, row}; later entries overwrite earlier ones.
BoardRows with(BoardRows board, const std::vector<std::pair<CellPosition, char>>& cells)
{
    for (const auto& [at, value] : cells) {
        board[size_t(at.second)][size_t(at.first)] = value;
    }
    return board;
}

std::shared_ptr<kq::base_game::MaskedControl> cell_at(const BaseDNALevelScreen& level, const CellPosition& at)
{
    // Cell controls are keyed by column + 10 * row, so (5, 5) is key 55, the same key
    // m_empty_cells uses.
    const auto found = level.m_cell_controls.find(at.first + 10 * at.second);
    return found == level.m_cell_controls.end() ? nullptr : found->second;
}

std::wstring count_text(const kq::ho_game::BaseItem& item)
{
    // The reference cast throws std::bad_cast for an item that is not a DNAItem.
    return dynamic_cast<const DNAItem&>(item).m_count_text->text;
}

// The visible link layers of the preview, and its number.
struct PreviewSeen
{
    Names links;
    std::wstring number;
};

// With no preview, an empty PreviewSeen comes back. Otherwise the visible layers under "links"
// whose names have at most two characters are collected, along with the text of any true-type
// label child.
PreviewSeen preview_of(const BaseDNALevelScreen& level)
{
    PreviewSeen seen;
    if (!level.m_preview) {
        return seen;
    }
    for (const auto& child : level.m_preview->children()) {
        if (child->m_name == "links") {
            for (const auto& layer : child->children()) {
                if (layer->m_visible && layer->m_name.size() <= 2) {
                    seen.links.push_back(layer->m_name);
                }
            }
        }
        if (const auto label = std::dynamic_pointer_cast<kq::user_interface::TrueTypeTextControl>(child)) {
            seen.number = label->text;
        }
    }
    return seen;
}

class DNALevelTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The game is started once for the suite, and every test's level is pushed onto it.
        s_game = new DNAGame();
        ASSERT_TRUE(s_game->start());
    }
    static void TearDownTestSuite()
    {
        delete s_game;
        s_game = nullptr;
    }
    void TearDown() override
    {
        // Back to the main menu for the next case.
        while (s_game->m_game.is_started() && s_game->m_game.screens_manager().screens().size() > 1) {
            s_game->pop_top();
        }
    }

    DNAGame& game() { return *s_game; }

    // A first-level screen on top showing the board and the rows.
    std::shared_ptr<kq::ho_game::DNALevelScreen> laid(const BoardRows& board,
                                                      const std::vector<SavedRow>& rows = first_level_rows(),
                                                      size_t kind = 0)
    {
        // The seed is fixed at 11; the board and rows come from the saved tree.
        auto level = game().push_level(kind, 11, DNAGame::state_of(board, rows));
        game().m_game.take_sounds();
        return level;
    }

    static DNAGame* s_game;
};

DNAGame* DNALevelTest::s_game = nullptr;

TEST_F(DNALevelTest, MovesCollectExactGroupsAndRefillOtherwise)
{
    // Each case gives a board, one move from a cell to an empty slot, and the rows and cell count
    // expected after it.
    struct Case
    {
        const char* what;
        size_t kind;
        BoardRows board;
        DNAPlayer::Move move;
        Names rows_after;
        int cells_after;
    };
    // First case: four adenine in row 0 plus (9, 9) make a row of five, which no row wants, so
    // five new cells are added, giving 10. Second case: six adenine are collected and leave the
    // cytosine at (5, 5). Third case: without that cytosine, the board empties and five new cells
    // come. Fourth case: the moved cell joins two triples into seven, which are removed without
    // any row counting them. Fifth case: three groups of five and the moved cell make the sixteen
    // that kind 3's "adenine/16" row takes.
    const Case cases[] = {
        {"five: five new cells, none making six", 0,
         with(empty_board, {{{0, 0}, '1'}, {{1, 0}, '1'}, {{2, 0}, '1'}, {{3, 0}, '1'}, {{9, 9}, '1'}}),
         {{9, 9}, {4, 0}},
         {"adenine/6:1", "cytosine/6:2", "guanine/6:1", "guanine/7:1", "thymine/6:1", "thymine/7:1"},
         10},
        {"six: collected, nothing added", 0,
         with(empty_board,
              {{{0, 0}, '1'}, {{1, 0}, '1'}, {{2, 0}, '1'}, {{3, 0}, '1'}, {{4, 0}, '1'}, {{9, 9}, '1'}, {{5, 5}, '2'}}),
         {{9, 9}, {5, 0}},
         {"cytosine/6:2", "guanine/6:1", "guanine/7:1", "thymine/6:1", "thymine/7:1"},
         1},
        {"six taking the last cells: five new ones to play with", 0,
         with(empty_board, {{{0, 0}, '1'}, {{1, 0}, '1'}, {{2, 0}, '1'}, {{3, 0}, '1'}, {{4, 0}, '1'}, {{9, 9}, '1'}}),
         {{9, 9}, {5, 0}},
         {"cytosine/6:2", "guanine/6:1", "guanine/7:1", "thymine/6:1", "thymine/7:1"},
         5},
        {"seven against a row of six: gone, counting nothing", 0,
         with(empty_board, {{{0, 0}, '1'},
                            {{1, 0}, '1'},
                            {{2, 0}, '1'},
                            {{0, 2}, '1'},
                            {{1, 2}, '1'},
                            {{2, 2}, '1'},
                            {{9, 9}, '1'},
                            {{5, 5}, '2'}}),
         {{9, 9}, {0, 1}},
         {"adenine/6:1", "cytosine/6:2", "guanine/6:1", "guanine/7:1", "thymine/6:1", "thymine/7:1"},
         1},
        {"sixteen from three groups of five", 3,
         with(empty_board, {{{4, 4}, '1'}, {{4, 3}, '1'}, {{4, 2}, '1'}, {{4, 1}, '1'}, {{4, 0}, '1'},
                            {{5, 6}, '1'}, {{5, 7}, '1'}, {{5, 8}, '1'}, {{5, 9}, '1'}, {{6, 9}, '1'},
                            {{3, 6}, '1'}, {{3, 7}, '1'}, {{3, 8}, '1'}, {{3, 9}, '1'}, {{2, 9}, '1'},
                            {{9, 0}, '1'}, {{8, 5}, '2'}}),
         {{9, 0}, {4, 5}},
         {"adenine/7:4", "cytosine/6:3", "guanine/7:1", "guanine/8:2", "thymine/6:3", "thymine/7:2", "thymine/8:3",
          "adenine/9:2", "cytosine/10:2", "thymine/11:1", "guanine/12:1"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<SavedRow> rows = first_level_rows();
        // Kind 3 uses its own rows, including the one that takes sixteen adenine.
        if (c.kind == 3) {
            rows = {{"adenine", 7, 4},   {"cytosine", 6, 3}, {"guanine", 7, 1},   {"guanine", 8, 2},
                    {"thymine", 6, 3},   {"thymine", 7, 2},  {"thymine", 8, 3},   {"adenine", 9, 2},
                    {"cytosine", 10, 2}, {"thymine", 11, 1}, {"guanine", 12, 1},  {"adenine", 16, 1}};
        }
        auto level = laid(c.board, rows, c.kind);
        // Before the move no group reaches six, so only the move itself can form one.
        ASSERT_LT(DNAGame::largest_group(*level), 6u);
        DNAPlayer player(game().m_game, level);
        player.move(c.move);
        // Long enough for a finished row to leave.
        game().m_game.run_for(1.5, 0.1);
        EXPECT_EQ(DNAGame::rows_of(*level), c.rows_after);
        EXPECT_EQ(level->cell_count(), c.cells_after);
        EXPECT_LT(DNAGame::largest_group(*level), 6u);
        EXPECT_EQ(level->m_selected_cell, nullptr);
        // Every cell on the board has its picture in its slot, and no other picture is left.
        size_t pictures = 0;
        // Each slot, keyed by index, must hold one picture exactly when its cell's value is above
        // 0. The total number of pictures must equal the cell count.
        for (const auto& slot : level->m_empty_cells) {
            pictures += slot.second->children().size();
            EXPECT_EQ(slot.second->children().size(), level->m_cells->m_values[size_t(slot.first)] > 0 ? 1u : 0u)
                << slot.first;
        }
        EXPECT_EQ(pictures, size_t(c.cells_after));
        game().pop_top();
    }
}

TEST_F(DNALevelTest, ReleasesThatMoveNothing)
{
    // The empty slot (0, 0) is shut in by the cells at (0, 1), (1, 0) and (1, 1). The cells at (9,
    // 9) and (5, 5) can be selected.
    const BoardRows board = with(empty_board, {{{0, 1}, '2'}, {{1, 0}, '3'}, {{1, 1}, '4'}, {{9, 9}, '1'}, {{5, 5}, '2'}});
    auto level = laid(board);
    DNAPlayer player(game().m_game, level);

    // Nothing selected: the sound, nothing else.
    player.click_cell({3, 3});
    EXPECT_EQ(game().m_game.take_sounds(), Names{"beep_0.wav"});
    EXPECT_EQ(DNAGame::board_of(*level), board);

    // An enclosed slot: the cell stays where it is, still selected.
    player.click_cell({9, 9});
    player.click_cell({0, 0});
    EXPECT_EQ(game().m_game.take_sounds(), (Names{"beep_1.wav", "beep_0.wav"}));
    EXPECT_EQ(DNAGame::board_of(*level), board);
    EXPECT_EQ(level->m_selected_cell, cell_at(*level, {9, 9}));

    // The rim of the selected cell's own slot, outside the cell's disc: no move onto itself.
    player.click_cell({5, 5});
    const auto centre = BaseDNALevelScreen::cell_position(5, 5);
    // floor(x + 0.5) rounds the slot centre to a pixel, and the click lands 21 pixels to its
    // right.
    game().m_game.click_at(int32_t(std::floor(centre.first + 0.5f)) + 21, int32_t(std::floor(centre.second + 0.5f)));
    game().m_game.run_for(0.5, 0.1);
    EXPECT_EQ(game().m_game.take_sounds(), (Names{"beep_1.wav", "beep_0.wav"}));
    EXPECT_EQ(DNAGame::board_of(*level), board);
    ASSERT_NE(cell_at(*level, {5, 5}), nullptr);
    // The cell stays parented to slot 55, its own slot at (5, 5).
    EXPECT_EQ(cell_at(*level, {5, 5})->parent(), level->m_empty_cells.at(55).get());
    EXPECT_EQ(level->cell_count(), 5);
}

TEST_F(DNALevelTest, AFinishedRowIsPassedOver)
{
    const BoardRows board = with(
        empty_board, {{{0, 0}, '1'}, {{1, 0}, '1'}, {{2, 0}, '1'}, {{3, 0}, '1'}, {{4, 0}, '1'}, {{9, 9}, '1'}, {{5, 5}, '2'}});
    // Adenine is loaded with 0 left, so collecting six adenine counts toward no row.
    auto level = laid(board, {{"adenine", 6, 0}, {"cytosine", 6, 1}});
    // Stage key 2 is set to "stage1" so the test can see that no stage picture is shown.
    level->m_stages[2] = "stage1";
    DNAPlayer(game().m_game, level).move({{9, 9}, {5, 0}});
    game().m_game.run_for(1.0, 0.1);
    EXPECT_EQ(DNAGame::rows_of(*level), (Names{"adenine/6:0", "cytosine/6:1"}));
    EXPECT_FALSE(level->m_background_layout->find("stage1")->m_visible);
    // Only the cytosine at (5, 5) is left after the six are removed, and the level is not done.
    EXPECT_EQ(level->cell_count(), 1);
    EXPECT_FALSE(level->m_is_done);
}

TEST_F(DNALevelTest, FreshStagesOfTheFourLevels)
{
    // Expected totals and row counts for kinds 0 to 3. Every seed from 1 to 200 must give 25 to 30
    // cells with no group of six.
    const int totals[] = {7, 9, 13, 25};
    const size_t row_counts[] = {6, 7, 8, 12};
    for (size_t kind = 0; kind < 4; ++kind) {
        for (uint32_t seed = 1; seed <= 200; ++seed) {
            auto level = game().build_level(kind, seed);
            ASSERT_LE(level->cell_count(), 30) << kind << " seed " << seed;
            ASSERT_GE(level->cell_count(), 25) << kind << " seed " << seed;
            ASSERT_LT(DNAGame::largest_group(*level), 6u) << kind << " seed " << seed;
            ASSERT_EQ(level->m_items_container->total_count(), totals[kind]);
            ASSERT_EQ(level->m_items_container->m_items.size(), row_counts[kind]);
        }
    }
}

// Lays a chain of the row's colour and length in the board's first columns and collects it.
void make_chain(BaseDNALevelScreen& level, int value, int length)
{
    // Cell i goes to column i / 10, row i % 10. A length of 6 fills column 0 from row 0 to 5, and
    // 12 also takes rows 0 and 1 of column 1. collect_chain then takes the group from (0, 0).
    for (int i = 0; i < length; ++i) {
        level.create_cell(value, {i / 10, i % 10});
    }
    ASSERT_TRUE(level.collect_chain({0, 0}));
}

Names shown_stages(const BaseDNALevelScreen& level)
{
    Names shown;
    // Only these five stage names are checked, in this order.
    for (const char* name : {"stage1", "stage2", "stage3_1", "stage3_2", "stage3_3"}) {
        if (level.m_background_layout->find(name)->m_visible) {
            shown.push_back(name);
        }
    }
    return shown;
}

TEST_F(DNALevelTest, StagePicturesComeWithTheFinishedRows)
{
    // The visible stages expected after each row of kinds 0 to 2 is finished, row by row.
    const std::vector<std::vector<Names>> expected = {
        {Names{}, {"stage1"}, {"stage1"}, {"stage1", "stage2"}, {"stage1", "stage2"}, {"stage1", "stage2", "stage3_1"}},
        {Names{}, {"stage1"}, {"stage1"}, {"stage1"}, {"stage1", "stage2"}, {"stage1", "stage2"},
         {"stage1", "stage2", "stage3_2"}},
        {Names{}, Names{}, Names{}, {"stage1"}, {"stage1"}, {"stage1", "stage2"}, {"stage1", "stage2"},
         {"stage1", "stage2", "stage3_3"}},
    };
    for (size_t kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        const auto& content = kq::ho_game::dna_level_contents()[kind];
        std::vector<SavedRow> rows;
        for (const auto& row : content.rows) {
            // The table's colours count from 0 while board values count from 1, hence the + 1.
            rows.push_back({DNAGame::colour(row.color + 1), row.length, row.count});
        }
        // A lone cytosine at (9, 9) sits apart from the chains made in the first columns.
        auto level = laid(with(empty_board, {{{9, 9}, '2'}}), rows, kind);
        // The content's stage table is copied in.
        for (const auto& stage : content.stages) {
            level->m_stages[stage.first] = stage.second;
        }
        for (size_t r = 0; r < content.rows.size(); ++r) {
            for (int n = 0; n < content.rows[r].count; ++n) {
                make_chain(*level, content.rows[r].color + 1, content.rows[r].length);
                // Each chain gets 0.6 s before the next one is made.
                game().m_game.run_for(0.6, 0.1);
            }
            EXPECT_EQ(shown_stages(*level), expected[kind][r]) << "row " << r;
            // The finished row leaves before the next one finishes.
            game().m_game.run_for(1.5, 0.1);
        }
        EXPECT_TRUE(level->m_is_done);
        game().pop_top();
    }
}

TEST_F(DNALevelTest, TwoRowsFinishingTogetherPassAKeyAndTryingAgainStartsOver)
{
    // Kind 0 with seed 5 gives a fresh stage with three stage entries.
    auto level = game().push_level(0, 5);
    ASSERT_EQ(level->m_stages.size(), 3u);
    // Reuse the fresh stage's rows and table on a clear board.
    const std::map<int32_t, std::string> stages = level->m_stages;
    level->load_state(DNAGame::state_of(with(empty_board, {{{9, 9}, '2'}}), first_level_rows()));
    level->m_stages = stages;
    // Adenine and guanine rows finish together with no time between them, and no stage picture
    // shows.
    make_chain(*level, 1, 6);
    make_chain(*level, 3, 6);
    EXPECT_EQ(shown_stages(*level), Names{});
    game().m_game.run_for(2.0, 0.1);
    // Two cytosine chains finish the cytosine row, and still no stage shows.
    make_chain(*level, 2, 6);
    game().m_game.run_for(0.6, 0.1);
    make_chain(*level, 2, 6);
    game().m_game.run_for(2.0, 0.1);
    EXPECT_EQ(shown_stages(*level), Names{});
    // The fourth finished row brings "stage2" without "stage1".
    make_chain(*level, 3, 7);
    EXPECT_EQ(shown_stages(*level), Names{"stage2"});

    // On yes, the level starts over: no stage shown, 7 references, 30 cells and three stage
    // entries again.
    level->ask_try_or_skip();
    game().m_game.settle();
    ASSERT_TRUE(game().m_game.click(game().m_game.screens().front() + "/yes -n"));
    game().m_game.settle();
    EXPECT_EQ(shown_stages(*level), Names{});
    EXPECT_EQ(level->m_items_container->total_count(), 7);
    EXPECT_EQ(level->cell_count(), 30);
    EXPECT_EQ(level->m_stages.size(), 3u);
}

// The positions the hint will draw with the thread's generator at that seed.
std::set<CellPosition> hint_draws(uint32_t seed)
{
    // Makes the same draws as the hint: thirty pairs, row first and then column, each modulo 10.
    // The set removes repeats, so it can hold fewer than thirty positions.
    kq::csrand(seed);
    std::set<CellPosition> drawn;
    for (int n = 0; n < 30; ++n) {
        const int row = kq::crand() % 10;
        const int column = kq::crand() % 10;
        drawn.insert({column, row});
    }
    return drawn;
}

TEST_F(DNALevelTest, HintTakesTheDrawnCellsClearsASelectionAmongThemAndRefillsAnEmptyBoard)
{
    // One slot free, or the full board would ask its question first.
    const BoardRows full = patterned_board(1);
    // One hole at (9, 9), and no two neighbours alike, so the hint cannot collect anything.
    auto level = laid(full);
    const std::set<CellPosition> drawn = hint_draws(21);
    DNAPlayer player(game().m_game, level);
    // The first drawn position in set order is selected so the hint has a selection to clear.
    player.click_cell(*drawn.begin());
    ASSERT_NE(level->m_selected_cell, nullptr);

    // Reseeding with 21 makes show_hint draw exactly the positions hint_draws returned.
    kq::csrand(21);
    EXPECT_TRUE(level->show_hint());
    EXPECT_EQ(level->m_selected_cell, nullptr);
    EXPECT_EQ(level->m_preview, nullptr);
    BoardRows expected = full;
    // Every drawn cell is emptied; the rest of the board is unchanged.
    for (const CellPosition& at : drawn) {
        expected[size_t(at.second)][size_t(at.first)] = '.';
    }
    EXPECT_EQ(DNAGame::board_of(*level), expected);
    // The same draws again meet only vanishing cells.
    kq::csrand(21);
    EXPECT_TRUE(level->show_hint());
    EXPECT_EQ(DNAGame::board_of(*level), expected);
    game().m_game.run_for(1.0, 0.1);
    // After the cells vanish, 99 board cells minus the drawn ones keep their controls. The row
    // total stays 7 because nothing was collected.
    EXPECT_EQ(level->m_cell_controls.size(), size_t(99 - drawn.size()));
    EXPECT_EQ(level->m_items_container->total_count(), 7);
    game().pop_top();

    // The last cell taken: five new ones to play with.
    const CellPosition lone = *drawn.begin();
    // A single cell at the first drawn position is the whole board. The hint takes it, and the
    // empty board gets five new cells.
    level = laid(with(empty_board, {{lone, '3'}}));
    kq::csrand(21);
    EXPECT_TRUE(level->show_hint());
    EXPECT_EQ(level->cell_count(), 5);
}

TEST_F(DNALevelTest, AFullBoardAsksToTryAgainOrSkip)
{
    // Yes: a fresh board with every row back.
    auto level = laid(patterned_board(5));
    DNAPlayer player(game().m_game, level);
    ASSERT_TRUE(player.fill_board());
    const auto saved = level->save_state();
    EXPECT_EQ(level->cell_count(), 100);
    // Yes refills a fresh board of 30 cells with all 7 references back and no question left.
    ASSERT_TRUE(game().m_game.click(game().m_game.screens().front() + "/yes -n"));
    ASSERT_TRUE(game().m_game.run_until([&] { return level->cell_count() == 30; }, 3.0));
    game().m_game.settle();
    EXPECT_EQ(level->m_items_container->total_count(), 7);
    EXPECT_FALSE(player.question_shown());
    game().pop_top();

    // A board saved full asks again once shown; no: done, without the level-complete dialog.
    game().m_screen->m_finished.clear();
    // A board saved full asks its question again as soon as it is shown.
    level = game().push_level(0, 3, saved);
    EXPECT_EQ(level->cell_count(), 100);
    DNAPlayer again(game().m_game, level);
    ASSERT_TRUE(again.question_shown());
    ASSERT_TRUE(game().m_game.click(game().m_game.screens().front() + "/no -n"));
    ASSERT_TRUE(game().m_game.run_until([&] { return level->m_is_done; }, 3.0));
    game().m_game.run_for(1.0, 0.1);
    // No ends the level through finish_level with its name, and the level stays on top with no
    // completion dialog.
    EXPECT_EQ(game().m_screen->m_finished, Names{"dna_test"});
    EXPECT_EQ(game().m_game.screens().front(), "dna_test");
}

TEST_F(DNALevelTest, ChainPreviewLinksTheGroupAsATree)
{
    struct Case
    {
        const char* what;
        BoardRows board;
        CellPosition target;
        size_t group;
    };
    const Case cases[] = {
        {"a column of six", with(empty_board, {{{4, 0}, '1'}, {{4, 1}, '1'}, {{4, 2}, '1'}, {{4, 3}, '1'}, {{4, 4}, '1'}}),
         {4, 5}, 6},
        // Around the empty (4, 5): its six neighbours, the last one moved in.
        {"a ring of six", with(empty_board, {{{4, 4}, '1'}, {{5, 5}, '1'}, {{5, 6}, '1'}, {{4, 6}, '1'}, {{3, 6}, '1'}}),
         {3, 5}, 6},
        {"a ring with a tail", with(empty_board, {{{4, 4}, '1'}, {{5, 5}, '1'}, {{5, 6}, '1'}, {{4, 6}, '1'}, {{3, 6}, '1'},
                                                   {{3, 7}, '1'}, {{3, 8}, '1'}}),
         {3, 5}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A selectable adenine at (9, 0) and a cytosine at (0, 9) are added to every case's board.
        auto level = laid(with(with(c.board, {{{9, 0}, '1'}}), {{{0, 9}, '2'}}));
        DNAPlayer player(game().m_game, level);
        player.click_cell({9, 0});
        ASSERT_NE(level->m_selected_cell, nullptr);
        // Entering the target slot with a cell selected builds a preview of the group the move
        // would make.
        level->on_empty_cell_enter(c.target.first, c.target.second);
        const PreviewSeen seen = preview_of(*level);
        // The links form a tree over the group, so n cells show n - 1 links. The six around the
        // ring show 5 links, not 6, and the ring with its tail shows 7 links for 8 cells.
        EXPECT_EQ(seen.links.size(), c.group - 1);
        EXPECT_EQ(seen.number, std::to_wstring(c.group));
        if (std::string(c.what) == "a column of six") {
            for (const std::string& link : seen.links) {
                // A straight column may only be linked up or down.
                EXPECT_TRUE(link == "u" || link == "d") << link;
            }
        }
        EXPECT_FALSE(level->m_pathway.empty());
        // Another slot without a chain, then a cell, take it away.
        level->on_empty_cell_enter(8, 8);
        EXPECT_EQ(level->m_preview, nullptr);
        EXPECT_FALSE(level->m_pathway.empty());
        level->on_empty_cell_enter(c.target.first, c.target.second);
        ASSERT_NE(level->m_preview, nullptr);
        level->on_cell_enter(cell_at(*level, {0, 9}));
        EXPECT_EQ(level->m_preview, nullptr);
        EXPECT_TRUE(level->m_pathway.empty());
        game().pop_top();
    }
}

TEST_F(DNALevelTest, PreviewFollowsThePointerAndLetsClicksThrough)
{
    // A column of five adenine from (4, 0) to (4, 4), with (4, 5) free below it.
    auto level = laid(with(empty_board, {{{4, 0}, '1'}, {{4, 1}, '1'}, {{4, 2}, '1'}, {{4, 3}, '1'}, {{4, 4}, '1'},
                                         {{9, 0}, '1'}, {{0, 9}, '2'}}));
    DNAPlayer player(game().m_game, level);
    player.click_cell({9, 0});
    const auto target = BaseDNALevelScreen::cell_position(4, 5);
    level->on_empty_cell_enter(4, 5);
    ASSERT_NE(level->m_preview, nullptr);
    // (7, 7) forms no chain, so the preview is removed; entering (4, 5) again rebuilds it.
    level->on_empty_cell_enter(7, 7);
    EXPECT_EQ(level->m_preview, nullptr);
    level->on_empty_cell_enter(4, 5);
    ASSERT_NE(level->m_preview, nullptr);
    // The click on the target reaches its slot through the preview.
    game().m_game.click_at(int32_t(std::floor(target.first + 0.5f)), int32_t(std::floor(target.second + 0.5f)));
    game().m_game.run_for(1.0, 0.1);
    EXPECT_EQ(level->m_preview, nullptr);
    EXPECT_EQ(level->m_items_container->total_count(), 6);
    EXPECT_EQ(level->cell_count(), 1);
}

TEST_F(DNALevelTest, RowsCountDownAndLeaveAtZero)
{
    // Adenine is loaded already at 0, next to cytosine at 2.
    auto level = laid(with(empty_board, {{{9, 9}, '4'}}), {{"adenine", 6, 0}, {"cytosine", 6, 2}, {"guanine", 6, 1},
                                                          {"guanine", 7, 1}});
    EXPECT_EQ(DNAGame::rows_of(*level), (Names{"adenine/6:0", "cytosine/6:2", "guanine/6:1", "guanine/7:1"}));
    // One cytosine chain counts the cytosine row down from 2 to 1, and its count text shows "1".
    make_chain(*level, 2, 6);
    game().m_game.run_for(3.0, 0.1);
    EXPECT_EQ(DNAGame::rows_of(*level), (Names{"adenine/6:0", "cytosine/6:1", "guanine/6:1", "guanine/7:1"}));
    EXPECT_EQ(count_text(*level->m_items_container->m_items[1]), L"1");
    make_chain(*level, 2, 6);
    game().m_game.run_for(0.6, 0.1);
    // The second chain brings the text to "0" within 0.6 s.
    EXPECT_EQ(count_text(*level->m_items_container->m_items[1]), L"0");
    game().m_game.run_for(3.0, 0.1);
    // The restored row at 0 stays, the finished one has gone.
    EXPECT_EQ(DNAGame::rows_of(*level), (Names{"adenine/6:0", "guanine/6:1", "guanine/7:1"}));
    EXPECT_EQ(count_text(*level->m_items_container->m_items[0]), L"0");
    // One colour in two lengths is two rows; the same length twice is refused.
    EXPECT_THROW(level->m_items_container->add_item(
                     std::make_shared<DNAItem>("guanine", game().m_screen->context(), 7)),
                 kq::Exception);
    EXPECT_NO_THROW(level->m_items_container->add_item(
        std::make_shared<DNAItem>("guanine", game().m_screen->context(), 8)));
}

// Trees are equal when both exist and, at every level, names, values and the order of children
// match. A null on either side makes them unequal.
bool same_tree(const std::shared_ptr<kq::base_game::Parameter>& a, const std::shared_ptr<kq::base_game::Parameter>& b)
{
    if (!a || !b || a->m_name != b->m_name || a->m_value != b->m_value ||
        a->m_parameters.size() != b->m_parameters.size()) {
        return false;
    }
    for (size_t i = 0; i < a->m_parameters.size(); ++i) {
        if (!same_tree(a->m_parameters[i], b->m_parameters[i])) {
            return false;
        }
    }
    return true;
}

TEST_F(DNALevelTest, SavedStateRoundTripsMidWay)
{
    auto level = game().push_level(1, 17);
    DNAPlayer player(game().m_game, level);
    for (int n = 0; n < 3; ++n) {
        // A wanted move is preferred, with a quiet move as the fallback.
        const auto move = player.wanted_move() ? player.wanted_move() : player.quiet_move();
        ASSERT_TRUE(move);
        player.move(*move);
    }
    game().m_game.run_for(2.0, 0.1);
    const auto saved = level->save_state();
    // A different seed, 99, must not change what is restored: the cells and items saved again must
    // match the original tree.
    auto restored = game().build_level(1, 99, saved);
    const auto again = restored->save_state();
    EXPECT_TRUE(same_tree(saved->find_child("cells"), again->find_child("cells")));
    EXPECT_TRUE(same_tree(saved->find_child("items"), again->find_child("items")));
    // A restored level carries no stage table.
    EXPECT_TRUE(restored->m_stages.empty());
}

TEST_F(DNALevelTest, DamagedSavedStatesEndPlayable)
{
    struct Case
    {
        const char* what;
        std::shared_ptr<kq::base_game::Parameter> state;
        Names rows;
    };
    // State_of turns '9' into 9, '-' into -3 and '5' into 5, all outside 1 to 4, next to one valid
    // 2.
    const BoardRows board = with(empty_board, {{{0, 0}, '9'}, {{1, 0}, '-'}, {{2, 0}, '2'}, {{3, 0}, '5'}});
    const auto no_cells = DNAGame::state_of(board, first_level_rows());
    // state_of writes cells as the first child and items as the last, so these lines remove the
    // cells in one tree and the items in the other.
    no_cells->m_parameters.erase(no_cells->m_parameters.begin());
    const auto no_items = DNAGame::state_of(board, first_level_rows());
    no_items->m_parameters.pop_back();
    const auto short_cells = DNAGame::state_of(board, {{"thymine", 8, 1}});
    // Only three of the hundred cell children are kept.
    short_cells->find_child("cells")->m_parameters.resize(3);
    const Names fresh = {"adenine/6:1", "cytosine/6:2", "guanine/6:1", "guanine/7:1", "thymine/6:1", "thymine/7:1"};
    // In the odd case, the expected rows keep only cytosine/6, guanine/7 and thymine/100. A count
    // of 1000000000 reads as 99 and -4 reads as 0. Uracil, lengths 3 and 101 and the repeated
    // cytosine/6 are dropped. A tree with nothing left to collect, no cells or no items falls back
    // to the fresh rows.
    const Case cases[] = {
        {"odd rows and counts",
         DNAGame::state_of(board, {{"uracil", 6, 1},
                                   {"adenine", 3, 1},
                                   {"adenine", 101, 1},
                                   {"cytosine", 6, 1000000000},
                                   {"cytosine", 6, 1},
                                   {"guanine", 7, -4},
                                   {"thymine", 100, 2}}),
         {"cytosine/6:99", "guanine/7:0", "thymine/100:2"}},
        {"short cells", short_cells, {"thymine/8:1"}},
        {"nothing left to collect", DNAGame::state_of(board, {{"adenine", 6, 0}}), fresh},
        {"no cells", no_cells, fresh},
        {"no items", no_items, fresh},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto level = game().push_level(0, 4, c.state);
        EXPECT_EQ(DNAGame::rows_of(*level), c.rows);
        EXPECT_GT(level->cell_count(), 0);
        // Every restored cell value must lie between 0 and 4.
        for (const int32_t value : level->m_cells->m_values) {
            EXPECT_TRUE(value >= 0 && value <= 4) << value;
        }
        for (const auto& item : level->m_items_container->m_items) {
            EXPECT_NE(dynamic_cast<DNAItem&>(*item).m_picture, nullptr) << item->m_name;
        }
        // Playable: a move of a person's goes through.
        DNAPlayer player(game().m_game, level);
        // A quiet move refills the board, so the cell count grows.
        const auto move = player.quiet_move();
        ASSERT_TRUE(move);
        const int before = level->cell_count();
        player.move(*move);
        EXPECT_GT(level->cell_count(), before);
        game().pop_top();
    }
}

} // namespace

namespace {

// Only the first level offers its help, and only when built fresh in story
// play; yes opens the help on the DNA topic once the level is active again.
TEST_F(DNALevelTest, TheFirstLevelOffersItsHelpOnAFreshStoryVisit)
{
    auto& screen = *game().m_screen;
    // The prompt flag is turned on for this test only and off again at its end.
    screen.m_need_help_promt = true;
    const auto prompt_shown = [&] {
        game().m_game.run_for(0.5, 0.1);
        game().m_game.settle();
        return std::dynamic_pointer_cast<kq::ho_game::TutorialPromtDialogScreen>(
                   game().m_game.screens_manager().screens().front().screen) != nullptr;
    };
    // Kind 1 never prompts, and kind 0 restored from a saved tree does not prompt either.
    game().push_level(1, 2);
    EXPECT_FALSE(prompt_shown());
    game().pop_top();
    game().push_level(0, 2, DNAGame::state_of(with(empty_board, {{{1, 1}, '2'}}), first_level_rows()));
    EXPECT_FALSE(prompt_shown());
    game().pop_top();

    game().push_level(0, 2);
    ASSERT_TRUE(prompt_shown());
    // Yes opens the help screen once the level is active again, with the single topic "dna".
    ASSERT_TRUE(game().m_game.click(game().m_game.screens().front() + "/yes -n"));
    ASSERT_TRUE(game().m_game.run_until([&] { return game().m_game.screens().front() == "Help Screen"; }, 3.0));
    const auto help = std::dynamic_pointer_cast<kq::ho_game::HelpScreen>(
        game().m_game.screens_manager().screens().front().screen);
    ASSERT_TRUE(help);
    ASSERT_EQ(help->topic_list().size(), 1u);
    EXPECT_EQ(help->topic_list().front().first, "dna");
    screen.m_need_help_promt = false;
}

} // namespace
