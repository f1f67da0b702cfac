#include "support/MiniGamePlayer.h"

#include <array>
#include <cstdlib>
#include <queue>
#include <unordered_map>

#include <gtest/gtest.h>

#include "ho_game/FifteensLevelScreen.h"
#include "ho_game/StatueLevelScreen.h"
#include "ho_game/StatuePiece.h"
#include "kq/base_game/DraggingControl.h"
#include "support/ControlLookup.h"
#include "support/GameHarness.h"

namespace kq::test_support {

namespace {

using Board = uint64_t;

// 4 bits a cell: the home cell of what stands there, 0 for the empty one.
int32_t at(Board board, int32_t cell)
{
    return int32_t((board >> (4 * cell)) & 0xF);
}

Board with(Board board, int32_t cell, int32_t value)
{
    return (board & ~(Board(0xF) << (4 * cell))) | (Board(value) << (4 * cell));
}

int32_t distance(Board board)
{
    int32_t total = 0;
    for (int32_t cell = 0; cell < 16; ++cell) {
        const int32_t home = at(board, cell);
        if (home != 0) {
            total += std::abs(home % 4 - cell % 4) + std::abs(home / 4 - cell / 4);
        }
    }
    return total;
}

float position_x(const user_interface::BaseControl& control)
{
    return control.local_transform().e41;
}

float position_y(const user_interface::BaseControl& control)
{
    return control.local_transform().e42;
}

} // namespace

bool MiniGamePlayer::waits(const std::shared_ptr<base_game::BaseScreenControl>& screen)
{
    if (const auto statue = std::dynamic_pointer_cast<ho_game::StatueLevelScreen>(screen)) {
        return !statue->m_is_done && statue->remaining_items_count() > 0;
    }
    if (const auto fifteen = std::dynamic_pointer_cast<ho_game::FifteensLevelScreen>(screen)) {
        return !fifteen->m_is_done && fifteen->m_moves_enabled;
    }
    return false;
}

bool MiniGamePlayer::finish(GameHarness& game, const std::shared_ptr<base_game::BaseScreenControl>& screen)
{
    if (const auto statue = std::dynamic_pointer_cast<ho_game::StatueLevelScreen>(screen)) {
        return finish_statue(game, *statue);
    }
    if (const auto fifteen = std::dynamic_pointer_cast<ho_game::FifteensLevelScreen>(screen)) {
        return finish_fifteen(game, *fifteen);
    }
    ADD_FAILURE() << "no mini-game to play: " << (screen ? screen->m_name : std::string("nothing"));
    return false;
}

bool MiniGamePlayer::drag_piece(GameHarness& game, ho_game::StatueLevelScreen& level, const std::string& key,
                                int32_t dx, int32_t dy)
{
    const auto piece = level.m_pieces.find(key);
    if (piece == level.m_pieces.end()) {
        ADD_FAILURE() << "the statue has no piece " << key;
        return false;
    }
    const auto& holder = level.m_holders.at(key);
    const auto& companion = level.m_companions.at(key);
    const auto& place = piece->second->m_place_layer;
    int32_t x = 0;
    int32_t y = 0;
    centre_of(*piece->second->m_piece_layer, x, y);
    // The plane is not scaled: its pixels are the window's.
    const float to_x = position_x(*place) - position_x(*holder) - position_x(*companion) + float(dx);
    const float to_y = position_y(*place) - position_y(*holder) - position_y(*companion) + float(dy);
    game.press_at(x, y);
    if (!holder->m_is_dragging) {
        ADD_FAILURE() << "the piece " << key << " was not picked up at (" << x << ", " << y << ")";
        game.release();
        return false;
    }
    game.move_pointer(x + int32_t(to_x), y + int32_t(to_y));
    game.release();
    return true;
}

bool MiniGamePlayer::finish_statue(GameHarness& game, ho_game::StatueLevelScreen& level)
{
    for (size_t round = 0; round < level.m_pieces.size(); ++round) {
        for (const auto& entry : level.m_pieces) {
            if (!entry.second->m_placed && entry.second->can_be_placed()) {
                if (!drag_piece(game, level, entry.first) || !entry.second->m_placed) {
                    ADD_FAILURE() << "the piece " << entry.first << " did not fit";
                    return false;
                }
            }
        }
    }
    return level.remaining_items_count() == 0;
}

std::vector<int32_t> MiniGamePlayer::solution(const ho_game::FifteensLevelScreen& level)
{
    Board start = 0;
    for (const auto& entry : level.m_stones) {
        start = with(start, entry.second.m_current_cell, entry.second.m_home_cell);
    }
    Board goal = 0;
    for (int32_t cell = 1; cell < 16; ++cell) {
        goal = with(goal, cell, cell);
    }
    // Weighted best-first: not the shortest way, but found at once.
    struct Node
    {
        int32_t cost;
        int32_t moves;
        Board board;
        int32_t empty;
        bool operator<(const Node& other) const { return cost > other.cost; }
    };
    std::unordered_map<Board, std::pair<Board, int32_t>> came_from;
    std::priority_queue<Node> open;
    open.push({2 * distance(start), 0, start, level.m_empty_cell});
    came_from[start] = {start, -1};
    constexpr size_t most_nodes = 3000000;
    while (!open.empty() && came_from.size() < most_nodes) {
        const Node node = open.top();
        open.pop();
        if (node.board == goal) {
            std::vector<int32_t> cells;
            for (Board board = node.board; came_from[board].second >= 0; board = came_from[board].first) {
                cells.insert(cells.begin(), came_from[board].second);
            }
            return cells;
        }
        const int32_t e = node.empty;
        const int32_t neighbours[] = {e % 4 > 0 ? e - 1 : -1, e % 4 < 3 ? e + 1 : -1, e >= 4 ? e - 4 : -1,
                                      e < 12 ? e + 4 : -1};
        for (const int32_t from : neighbours) {
            if (from < 0) {
                continue;
            }
            const Board next = with(with(node.board, e, at(node.board, from)), from, 0);
            if (came_from.count(next) != 0) {
                continue;
            }
            came_from[next] = {node.board, from};
            open.push({node.moves + 1 + 2 * distance(next), node.moves + 1, next, from});
        }
    }
    return {};
}

bool MiniGamePlayer::click_cell(GameHarness& game, ho_game::FifteensLevelScreen& level, int32_t cell)
{
    for (const auto& entry : level.m_stones) {
        if (entry.second.m_current_cell == cell) {
            return game.click(level.m_name + "/" + entry.first);
        }
    }
    ADD_FAILURE() << "no stone in cell " << cell;
    return false;
}

bool MiniGamePlayer::finish_fifteen(GameHarness& game, ho_game::FifteensLevelScreen& level)
{
    const std::vector<int32_t> cells = solution(level);
    if (cells.empty()) {
        ADD_FAILURE() << "no way to solve the fifteen was found";
        return false;
    }
    for (const int32_t cell : cells) {
        if (!click_cell(game, level, cell)) {
            return false;
        }
    }
    return !level.m_moves_enabled;
}

} // namespace kq::test_support
