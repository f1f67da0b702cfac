/*
 * Checks the hex-style neighbour rule of the 10 by 10 CellsContainer and the DNAPathFinder's path
 * and region searches over it. A Board shares one container between the test and a finder, so
 * values set through board.cells are what the next find_path or find_region sees. Both searches
 * write into the finder's result(), which the tests read after each call, and neighbour order
 * decides which path wins a tie.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "ho_game/levels/CellsContainer.h"
#include "ho_game/levels/DNAPathFinder.h"
#include "kq/CRandom.h"

namespace {

using kq::ho_game::CellPosition;
using kq::ho_game::CellsContainer;
using kq::ho_game::DNAPathFinder;
using Positions = std::vector<CellPosition>;

// Copies the neighbours the container writes into a six-slot array; only the first count entries
// are valid, so corners give three.
Positions neighbours_of(const CellsContainer& cells, const CellPosition& p)
{
    CellPosition out[6];
    const int32_t count = cells.neighbours(p, out);
    return Positions(out, out + count);
}

struct Board
{
    // The finder is built from the same shared container the test edits, so no call is needed to
    // pass new values to it.
    Board()
        : cells(std::make_shared<CellsContainer>())
        , finder(cells)
    {
    }

    // Sets every one of the board's cells, free or not, to the given value.
    void fill(int32_t value)
    {
        for (int32_t& v : cells->m_values) {
            v = value;
        }
    }

    std::shared_ptr<CellsContainer> cells;
    DNAPathFinder finder;
};

TEST(DNAGrid, NeighboursInSearchOrderAtCornersAndOnOddAndEvenColumns)
{
    const CellsContainer cells;
    // Odd and even columns take different rows for their last two neighbours: (1, 1) reaches row 0
    // while (2, 1) reaches row 2.
    const struct
    {
        CellPosition at;
        Positions expected;
    } cases[] = {
        {{0, 0}, {{0, 1}, {1, 0}, {1, 1}}},
        {{1, 0}, {{1, 1}, {0, 0}, {2, 0}}},
        {{1, 1}, {{1, 0}, {1, 2}, {0, 1}, {2, 1}, {0, 0}, {2, 0}}},
        {{2, 1}, {{2, 0}, {2, 2}, {1, 1}, {3, 1}, {1, 2}, {3, 2}}},
        {{9, 9}, {{9, 8}, {8, 9}, {8, 8}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(neighbours_of(cells, c.at), c.expected) << c.at.first << "," << c.at.second;
    }
}

TEST(DNAGrid, AreNeighboursIsTheNeighbourRuleBothWays)
{
    const CellsContainer cells;
    for (int32_t i = 0; i < 100; ++i) {
        const CellPosition p = cells.position(i);
        const Positions around = neighbours_of(cells, p);
        const std::set<CellPosition> listed(around.begin(), around.end());
        for (int32_t j = 0; j < 100; ++j) {
            const CellPosition q = cells.position(j);
            // A cell never appears in its own neighbour list, so are_neighbours(p, p) must also be
            // false.
            EXPECT_EQ(CellsContainer::are_neighbours(p, q), listed.count(q) == 1);
            EXPECT_EQ(CellsContainer::are_neighbours(p, q), CellsContainer::are_neighbours(q, p));
        }
    }
}

TEST(DNAGrid, RandomFreeCellOnAFullBoardAndWithOneLeft)
{
    CellsContainer cells;
    for (int32_t& v : cells.m_values) {
        v = 1;
    }
    // A full board reports (-1, -1) rather than a position.
    EXPECT_EQ(cells.random_free_cell(), CellPosition(-1, -1));
    cells.set_value({7, 3}, 0);
    // Seeding makes the draws repeatable; with one free cell all 20 must still land on (7, 3).
    kq::csrand(5);
    for (int n = 0; n < 20; ++n) {
        EXPECT_EQ(cells.random_free_cell(), CellPosition(7, 3));
    }
}

TEST(DNAPathFinder, PathsRunOverFreeSlotsTargetFirstAndPreferTheFirstNeighbour)
{
    Board board;
    // The start may hold a value; only the target and the cells between must be free, value zero.
    board.cells->set_value({0, 0}, 2);
    // Adjacent: target, start.
    ASSERT_TRUE(board.finder.find_path({0, 0}, {0, 1}));
    // The result runs from target back to start.
    EXPECT_EQ(board.finder.result(), (Positions{{0, 1}, {0, 0}}));
    // Two equal ways from (1, 1) to (1, 3) ... straight down wins over the diagonals.
    board.cells->set_value({1, 1}, 3);
    ASSERT_TRUE(board.finder.find_path({1, 1}, {1, 3}));
    EXPECT_EQ(board.finder.result(), (Positions{{1, 3}, {1, 2}, {1, 1}}));
    // Blocked below: the tie between left and right goes to the left.
    board.cells->set_value({1, 2}, 4);
    ASSERT_TRUE(board.finder.find_path({1, 1}, {1, 3}));
    // With (1, 2) taken, the path leaves (1, 1) for (0, 1) to its left, then drops to (0, 2) and
    // across to (1, 3).
    EXPECT_EQ(board.finder.result(), (Positions{{1, 3}, {0, 2}, {0, 1}, {1, 1}}));
    // An occupied target, a place off the board.
    EXPECT_FALSE(board.finder.find_path({1, 1}, {1, 2}));
    // A failed search leaves result() empty instead of keeping the previous path.
    EXPECT_TRUE(board.finder.result().empty());
    EXPECT_FALSE(board.finder.find_path({1, 1}, {10, 0}));
    EXPECT_FALSE(board.finder.find_path({-1, 0}, {0, 1}));
}

TEST(DNAPathFinder, AnEnclosedSlotIsUnreachableAndTheStartReachesItself)
{
    Board board;
    board.cells->set_value({5, 5}, 1);
    // Filling all six neighbours of (3, 3) walls it in while it stays free.
    for (const CellPosition& p : neighbours_of(*board.cells, {3, 3})) {
        board.cells->set_value(p, 2);
    }
    EXPECT_FALSE(board.finder.find_path({5, 5}, {3, 3}));
    // The finder answers a one-place path; the level refuses it as a move.
    ASSERT_TRUE(board.finder.find_path({5, 5}, {5, 5}));
    EXPECT_EQ(board.finder.result(), (Positions{{5, 5}}));
    // The longest way round still fits the buffers.
    Board snake;
    for (int32_t c = 1; c < 10; c += 2) {
        for (int32_t r = 0; r < 10; ++r) {
            // Odd columns are walls whose single gap alternates ends: rows 9, 0, 9, 0, 9 for
            // columns 1, 3, 5, 7, 9, forcing the path through every corridor.
            const bool gap = (c / 2) % 2 == 0 ? r == 9 : r == 0;
            snake.cells->set_value({c, r}, gap ? 0 : 1);
        }
    }
    snake.cells->set_value({0, 0}, 3);
    ASSERT_TRUE(snake.finder.find_path({0, 0}, {8, 0}));
    EXPECT_EQ(snake.finder.result().front(), CellPosition(8, 0));
    EXPECT_EQ(snake.finder.result().back(), CellPosition(0, 0));
    // Each step of the path must be to a neighbour, so no cell is skipped.
    for (size_t i = 1; i < snake.finder.result().size(); ++i) {
        EXPECT_TRUE(CellsContainer::are_neighbours(snake.finder.result()[i - 1], snake.finder.result()[i]));
    }
}

TEST(DNAPathFinder, RegionsOfEmptyLoneAndWholeBoard)
{
    Board board;
    board.finder.find_region({4, 4});
    // An empty cell has no region.
    EXPECT_TRUE(board.finder.result().empty());
    board.cells->set_value({4, 4}, 2);
    board.cells->set_value({4, 5}, 3);
    board.finder.find_region({4, 4});
    // (4, 5) holds a different value, so it stays out of the region.
    EXPECT_EQ(board.finder.result(), (Positions{{4, 4}}));
    board.finder.find_region({12, 4});
    EXPECT_TRUE(board.finder.result().empty());

    // Columns outer, rows inner, whatever the search order.
    board.cells->set_value({5, 5}, 2);
    board.cells->set_value({5, 4}, 2);
    board.cells->set_value({3, 4}, 2);
    board.finder.find_region({5, 5});
    EXPECT_EQ(board.finder.result(), (Positions{{3, 4}, {4, 4}, {5, 4}, {5, 5}}));

    board.fill(4);
    board.finder.find_region({9, 9});
    // A board of one value is a single region of all 100 cells.
    ASSERT_EQ(board.finder.result().size(), 100u);
    EXPECT_EQ(board.finder.result().front(), CellPosition(0, 0));
    EXPECT_EQ(board.finder.result()[1], CellPosition(0, 1));
    EXPECT_EQ(board.finder.result().back(), CellPosition(9, 9));
    // The buffers are the constructor's: a search leaves the result's room alone.
    const auto* storage = board.finder.result().data();
    board.finder.find_region({0, 0});
    board.finder.find_path({0, 0}, {0, 0});
    // Neither a region nor a path search may move the result's storage.
    EXPECT_EQ(board.finder.result().data(), storage);
}

} // namespace
