/*
 * Drives each mini-game screen through the harness's pointer by casting it to each known type in
 * turn (statue, fifteen, rings, map, letter, then the two paintings) and handing it to the
 * matching finish_ routine. Every drag or click first passes through take_move, so a budget of N
 * stops play after N moves and reports true, and -1 never stops it. The fifteen is solved ahead of
 * time by a best-first search over a 64-bit packed board, and the resulting cells are clicked in
 * order. Drags press at a control's centre, move the pointer by the gap between its position in
 * the parent and the target, and release. They fail the test when the press picks nothing up.
 */
#include "support/MiniGamePlayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <queue>
#include <unordered_map>

#include <gtest/gtest.h>

#include "ho_game/minigames/CrusadersPaintingLevelScreen.h"
#include "ho_game/minigames/FifteensLevelScreen.h"
#include "ho_game/minigames/HalvardPaintingLevelScreen.h"
#include "ho_game/minigames/LetterLevelScreen.h"
#include "ho_game/minigames/RoundLevelScreen.h"
#include "ho_game/minigames/StatueLevelScreen.h"
#include "ho_game/minigames/StatuePiece.h"
#include "ho_game/minigames/YachtMinigameLevelScreen.h"
#include "kq/base_game/CircleControl.h"
#include "kq/base_game/DraggingControl.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/user_interface/UserInterfaceContext.h"
#include "kq/user_interface_pc/Window.h"
#include "support/ControlLookup.h"
#include "support/GameHarness.h"

namespace kq::test_support {

namespace {

// Tries the Halvard screen first, then the Crusaders one. The result is null for any other screen,
// because a failed dynamic_pointer_cast yields null.
std::shared_ptr<ho_game::BaseHOLevelScreen> painting_of(const std::shared_ptr<base_game::BaseScreenControl>& screen)
{
    if (const auto halvard = std::dynamic_pointer_cast<ho_game::HalvardPaintingLevelScreen>(screen)) {
        return halvard;
    }
    return std::dynamic_pointer_cast<ho_game::CrusadersPaintingLevelScreen>(screen);
}

using Board = uint64_t;

// 4 bits a cell: the home cell of what stands there, 0 for the empty one.
int32_t at(Board board, int32_t cell)
{
    // Cell 0 is the lowest nibble and cell 15 the highest, so 16 cells of 4 bits fill the 64 bits.
    // For example, with 7 in cell 2, (board >> 8) & 0xF gives 7.
    return int32_t((board >> (4 * cell)) & 0xF);
}

Board with(Board board, int32_t cell, int32_t value)
{
    // Clears the cell's nibble and then ORs in the value, which must lie in 0..15 or it spills
    // into the next cell. For example, with(0, 1, 5) gives 0x50.
    return (board & ~(Board(0xF) << (4 * cell))) | (Board(value) << (4 * cell));
}

// Counts a move against the budget: false once it is spent (a negative budget has no end).
bool take_move(int32_t& moves)
{
    // A budget of 0 stays 0 and refuses the move. A positive budget counts down, and a negative
    // one is left as it is. With moves = 2, three calls give true, true, false.
    if (moves == 0) {
        return false;
    }
    if (moves > 0) {
        --moves;
    }
    return true;
}

// Sum over the stones of the row and column steps from each stone's cell to its home cell, on a
// 4-wide grid; the empty cell (value 0) adds nothing. A stone whose home is 5 standing in cell 0
// adds |1-0| + |1-0| = 2.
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

// The translation entries of the local transform are read as the control's x (e41) and y (e42) in
// its parent.
float position_x(const user_interface::BaseControl& control)
{
    return control.local_transform().e41;
}

float position_y(const user_interface::BaseControl& control)
{
    return control.local_transform().e42;
}

} // namespace

// Each kind is judged by its own open state. Statue and paintings look at the items still
// remaining, the fifteen at whether moves are still enabled, and the others at their solved or
// complete flag. A screen of another type, or null, gives false.
bool MiniGamePlayer::waits(const std::shared_ptr<base_game::BaseScreenControl>& screen)
{
    if (const auto statue = std::dynamic_pointer_cast<ho_game::StatueLevelScreen>(screen)) {
        return !statue->m_is_done && statue->remaining_items_count() > 0;
    }
    if (const auto fifteen = std::dynamic_pointer_cast<ho_game::FifteensLevelScreen>(screen)) {
        return !fifteen->m_is_done && fifteen->m_moves_enabled;
    }
    if (const auto round = std::dynamic_pointer_cast<ho_game::RoundLevelScreen>(screen)) {
        return !round->m_is_done && !round->m_solved;
    }
    if (const auto map = std::dynamic_pointer_cast<ho_game::YachtMinigameLevelScreen>(screen)) {
        return !map->m_is_done && !map->m_complete;
    }
    if (const auto letter = std::dynamic_pointer_cast<ho_game::LetterLevelScreen>(screen)) {
        return !letter->m_is_done && !letter->m_solved;
    }
    if (const auto painting = painting_of(screen)) {
        return !painting->m_is_done && painting->remaining_items_count() > 0;
    }
    return false;
}

bool MiniGamePlayer::finish(GameHarness& game, const std::shared_ptr<base_game::BaseScreenControl>& screen)
{
    // A budget of -1 is never spent by take_move, so play runs to the win or to a failure.
    return play(game, screen, -1);
}

// The first cast that matches picks the routine. A null screen matches none, and the failure
// message then says "nothing".
bool MiniGamePlayer::play(GameHarness& game, const std::shared_ptr<base_game::BaseScreenControl>& screen,
                          int32_t moves)
{
    if (const auto statue = std::dynamic_pointer_cast<ho_game::StatueLevelScreen>(screen)) {
        return finish_statue(game, *statue, moves);
    }
    if (const auto fifteen = std::dynamic_pointer_cast<ho_game::FifteensLevelScreen>(screen)) {
        return finish_fifteen(game, *fifteen, moves);
    }
    if (const auto round = std::dynamic_pointer_cast<ho_game::RoundLevelScreen>(screen)) {
        return finish_round(game, *round, moves);
    }
    if (const auto map = std::dynamic_pointer_cast<ho_game::YachtMinigameLevelScreen>(screen)) {
        return finish_map(game, *map, moves);
    }
    if (const auto letter = std::dynamic_pointer_cast<ho_game::LetterLevelScreen>(screen)) {
        return finish_letter(game, *letter, moves);
    }
    if (const auto painting = painting_of(screen)) {
        return finish_painting(game, *painting, moves);
    }
    ADD_FAILURE() << "no mini-game to play: " << (screen ? screen->m_name : std::string("nothing"));
    return false;
}

// Estimates the moves still needed for each kind. Statue counts pieces minus placed keys, and the
// fifteen runs a full solution search and takes its length. Rings count every ring, the map counts
// unplaced pieces, the letter counts all pieces, and paintings count remaining items clamped at 0.
// An unknown screen uses 2. The result is halved by integer division with a floor of 1, so 5 gives
// 2 and 1 gives 1.
int32_t MiniGamePlayer::half_of_the_moves(const std::shared_ptr<base_game::BaseScreenControl>& screen)
{
    size_t moves = 2;
    if (const auto statue = std::dynamic_pointer_cast<ho_game::StatueLevelScreen>(screen)) {
        moves = statue->m_pieces.size() - statue->m_placed_keys.size();
    } else if (const auto fifteen = std::dynamic_pointer_cast<ho_game::FifteensLevelScreen>(screen)) {
        moves = solution(*fifteen).size();
    } else if (const auto round = std::dynamic_pointer_cast<ho_game::RoundLevelScreen>(screen)) {
        moves = round->m_circles.size();
    } else if (const auto map = std::dynamic_pointer_cast<ho_game::YachtMinigameLevelScreen>(screen)) {
        moves = size_t(std::count_if(map->m_placed.begin(), map->m_placed.end(),
                                     [](const auto& entry) { return !entry.second; }));
    } else if (const auto letter = std::dynamic_pointer_cast<ho_game::LetterLevelScreen>(screen)) {
        moves = letter->m_pieces.size();
    } else if (const auto painting = painting_of(screen)) {
        moves = size_t(std::max(0, painting->remaining_items_count()));
    }
    return std::max(1, int32_t(moves / 2));
}

bool MiniGamePlayer::drag_piece(GameHarness& game, ho_game::StatueLevelScreen& level, const std::string& key,
                                int32_t dx, int32_t dy)
{
    const auto piece = level.m_pieces.find(key);
    if (piece == level.m_pieces.end()) {
        ADD_FAILURE() << "the statue has no piece " << key;
        return false;
    }
    // at() on holders and companions assumes both maps share the pieces' keys.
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
    // Only a press that set the holder dragging counts. The pointer is released before failing so
    // that it is not left down.
    if (!holder->m_is_dragging) {
        ADD_FAILURE() << "the piece " << key << " was not picked up at (" << x << ", " << y << ")";
        game.release();
        return false;
    }
    // A single move followed by the release makes the whole drag one move of the budget.
    game.move_pointer(x + int32_t(to_x), y + int32_t(to_y));
    game.release();
    return true;
}

bool MiniGamePlayer::finish_statue(GameHarness& game, ho_game::StatueLevelScreen& level, int32_t moves)
{
    // A piece is dragged only once can_be_placed holds, and each pass places whatever has become
    // placeable. As many passes as there are pieces therefore cover a chain in which every piece
    // waits on the one before.
    for (size_t round = 0; round < level.m_pieces.size(); ++round) {
        for (const auto& entry : level.m_pieces) {
            if (!entry.second->m_placed && entry.second->can_be_placed()) {
                if (!take_move(moves)) {
                    return true;
                }
                // A drag that picked the piece up is not enough; the piece must also report
                // m_placed after the release.
                if (!drag_piece(game, level, entry.first) || !entry.second->m_placed) {
                    ADD_FAILURE() << "the piece " << entry.first << " did not fit";
                    return false;
                }
            }
        }
    }
    // Reaching here after every pass means the budget never ran out, so the result is the win
    // itself.
    return level.remaining_items_count() == 0;
}

std::vector<int32_t> MiniGamePlayer::solution(const ho_game::FifteensLevelScreen& level)
{
    // The empty cell keeps nibble 0 because no stone writes to it.
    Board start = 0;
    for (const auto& entry : level.m_stones) {
        start = with(start, entry.second.m_current_cell, entry.second.m_home_cell);
    }
    Board goal = 0;
    // The goal puts stone c in cell c for 1..15 and leaves cell 0 empty.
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
        // std::priority_queue pops its largest element, so the comparison is reversed to pop the
        // lowest cost first.
        bool operator<(const Node& other) const { return cost > other.cost; }
    };
    // Maps each board already seen to the board it came from and the cell whose stone slid. Boards
    // are never revisited, so the first path found to a board is the one kept.
    std::unordered_map<Board, std::pair<Board, int32_t>> came_from;
    std::priority_queue<Node> open;
    open.push({2 * distance(start), 0, start, level.m_empty_cell});
    // The start points to itself with cell -1, which is where the path walk below stops. A start
    // that already equals the goal therefore yields an empty list.
    came_from[start] = {start, -1};
    constexpr size_t most_nodes = 3000000;
    // The search gives up, returning an empty list, once 3,000,000 boards are recorded or nothing
    // is left to expand.
    while (!open.empty() && came_from.size() < most_nodes) {
        const Node node = open.top();
        open.pop();
        if (node.board == goal) {
            std::vector<int32_t> cells;
            // Walks back from the goal and inserts each move at the front, so the list runs from
            // the start board.
            for (Board board = node.board; came_from[board].second >= 0; board = came_from[board].first) {
                cells.insert(cells.begin(), came_from[board].second);
            }
            return cells;
        }
        const int32_t e = node.empty;
        // The neighbours are left (not in column 0), right (not in column 3), up (row above 0) and
        // down (row below 3), with -1 where none exists. For e = 4 this gives {-1, 5, 0, 8}.
        const int32_t neighbours[] = {e % 4 > 0 ? e - 1 : -1, e % 4 < 3 ? e + 1 : -1, e >= 4 ? e - 4 : -1,
                                      e < 12 ? e + 4 : -1};
        for (const int32_t from : neighbours) {
            if (from < 0) {
                continue;
            }
            // The stone in from slides into the empty cell e, and from becomes the new empty cell.
            const Board next = with(with(node.board, e, at(node.board, from)), from, 0);
            if (came_from.count(next) != 0) {
                continue;
            }
            came_from[next] = {node.board, from};
            // The cost is moves so far plus twice the distance. For example, one move that leaves
            // a distance of 10 costs 1 + 20 = 21.
            open.push({node.moves + 1 + 2 * distance(next), node.moves + 1, next, from});
        }
    }
    return {};
}

bool MiniGamePlayer::click_cell(GameHarness& game, ho_game::FifteensLevelScreen& level, int32_t cell)
{
    // Looks up the stone by its current cell on every call, so each click relies on the level
    // having updated m_current_cell after the previous slide.
    for (const auto& entry : level.m_stones) {
        if (entry.second.m_current_cell == cell) {
            return game.click(level.m_name + "/" + entry.first);
        }
    }
    ADD_FAILURE() << "no stone in cell " << cell;
    return false;
}

bool MiniGamePlayer::finish_fifteen(GameHarness& game, ho_game::FifteensLevelScreen& level, int32_t moves)
{
    const std::vector<int32_t> cells = solution(level);
    if (cells.empty()) {
        ADD_FAILURE() << "no way to solve the fifteen was found";
        return false;
    }
    for (const int32_t cell : cells) {
        if (!take_move(moves)) {
            return true;
        }
        if (!click_cell(game, level, cell)) {
            return false;
        }
    }
    // The level turns moves off once it is solved, so this is the win check.
    return !level.m_moves_enabled;
}

bool MiniGamePlayer::drag_to(GameHarness& game, base_game::DraggingControl& holder, float x, float y)
{
    int32_t from_x = 0;
    int32_t from_y = 0;
    centre_of(holder, from_x, from_y);
    // Planes are not scaled: a pixel of the parent is a pixel of the window.
    const int32_t dx = int32_t(x - position_x(holder));
    const int32_t dy = int32_t(y - position_y(holder));
    game.press_at(from_x, from_y);
    if (!holder.m_is_dragging) {
        ADD_FAILURE() << "the piece " << holder.m_name << " was not picked up at (" << from_x << ", " << from_y << ")";
        game.release();
        return false;
    }
    game.move_pointer(from_x + dx, from_y + dy);
    game.release();
    return true;
}

bool MiniGamePlayer::ring_point(GameHarness& game, ho_game::RoundLevelScreen& level, const std::string& name,
                                int32_t& x, int32_t& y)
{
    const auto circle = level.m_circles.find(name);
    if (circle == level.m_circles.end()) {
        ADD_FAILURE() << "the circles have no ring " << name;
        return false;
    }
    // Out from the centre, upward, to the first pixel the press reaches on this ring.
    const user_interface::BaseControl& root = *game.window().user_interface_context()->root();
    int32_t centre_x = 0;
    int32_t centre_y = 0;
    centre_of(*circle->second, centre_x, centre_y);
    // Samples every 2 pixels upward, up to half the ring's height. A point whose press goes to
    // nothing, or to a control outside this ring, is skipped.
    for (int32_t distance = 2; distance < int32_t(circle->second->m_height / 2.0f); distance += 2) {
        const user_interface::BaseControl* taker = click_taker(root, centre_x, centre_y - distance);
        if (taker != nullptr && is_within(taker, circle->second.get())) {
            x = centre_x;
            y = centre_y - distance;
            return true;
        }
    }
    ADD_FAILURE() << "no pixel of the ring " << name << " takes a press";
    return false;
}

bool MiniGamePlayer::click_circle(GameHarness& game, ho_game::RoundLevelScreen& level, const std::string& name)
{
    int32_t x = 0;
    int32_t y = 0;
    if (!ring_point(game, level, name, x, y)) {
        return false;
    }
    game.click_at(x, y);
    return true;
}

bool MiniGamePlayer::finish_round(GameHarness& game, ho_game::RoundLevelScreen& level, int32_t moves)
{
    if (level.m_circles.empty()) {
        ADD_FAILURE() << "the circles have no ring";
        return false;
    }
    // Every other ring is turned until it lines up with the first (begin of the map).
    const auto& first = *level.m_circles.begin();
    // Aligned rings at the start are not yet solved here, so the first ring is clicked, up to 8
    // times, until the level reports solved.
    if (level.circles_aligned()) {
        for (int32_t click = 0; click < 8 && !level.m_solved; ++click) {
            if (!take_move(moves)) {
                return true;
            }
            if (!click_circle(game, level, first.first)) {
                return false;
            }
        }
    }
    for (const auto& entry : level.m_circles) {
        const auto in_line = [&] {
            // std::remainder maps the angle gap into [-π, π], so 6.27 against 0 gives about
            // -0.013, which is within 0.03 and counts as in line. The first ring compares with
            // itself and is never clicked in this loop.
            return std::fabs(std::remainder(double(entry.second->m_angle) - double(first.second->m_angle),
                                            2.0 * 3.14159265358979)) <= 0.03;
        };
        // At most 8 clicks per ring. A ring still out of line after that is left as it is, and the
        // level's solved flag decides the result.
        for (int32_t click = 0; click < 8 && !in_line() && !level.m_solved; ++click) {
            if (!take_move(moves)) {
                return true;
            }
            if (!click_circle(game, level, entry.first)) {
                return false;
            }
        }
    }
    return level.m_solved;
}

bool MiniGamePlayer::drag_map_piece(GameHarness& game, ho_game::YachtMinigameLevelScreen& level,
                                    const std::string& name, int32_t dx, int32_t dy)
{
    const auto holder = level.m_piece_holders.find(name);
    if (holder == level.m_piece_holders.end()) {
        ADD_FAILURE() << "the map has no piece " << name;
        return false;
    }
    // at() assumes every piece holder has a target. The target is in the holder's parent space,
    // which is what drag_to expects.
    const auto target = level.m_targets.at(name);
    return drag_to(game, *holder->second, target.x + float(dx), target.y + float(dy));
}

bool MiniGamePlayer::finish_map(GameHarness& game, ho_game::YachtMinigameLevelScreen& level, int32_t moves)
{
    for (const auto& entry : level.m_placed) {
        // The budget is spent only on pieces still unplaced. Placed entries fall through both
        // checks untouched.
        if (!entry.second && !take_move(moves)) {
            return true;
        }
        // After the drag, the piece must be recorded as placed, read again from the map.
        if (!entry.second && (!drag_map_piece(game, level, entry.first) || !level.m_placed.at(entry.first))) {
            ADD_FAILURE() << "the map piece " << entry.first << " did not fit";
            return false;
        }
    }
    return level.m_complete;
}

bool MiniGamePlayer::drag_word(GameHarness& game, ho_game::LetterLevelScreen& level, const std::string& piece,
                               const std::string& slot, int32_t dx, int32_t dy)
{
    const auto found = level.m_pieces.find(piece);
    const auto marker = level.m_slot_positions.find(slot);
    if (found == level.m_pieces.end() || marker == level.m_slot_positions.end()) {
        ADD_FAILURE() << "the letter has no piece " << piece << " or no slot " << slot;
        return false;
    }
    return drag_to(game, *found->second, marker->second.x + float(dx), marker->second.y + float(dy));
}

bool MiniGamePlayer::finish_letter(GameHarness& game, ho_game::LetterLevelScreen& level, int32_t moves)
{
    for (const auto& entry : level.m_pieces) {
        // Each piece belongs in the slot of the same key and is skipped when that slot already
        // holds it.
        const auto held = level.m_slots.find(entry.first);
        if (held != level.m_slots.end() && held->second == entry.second) {
            continue;
        }
        if (!take_move(moves)) {
            return true;
        }
        // at() assumes a slot exists for every piece key. The slot must hold this very piece after
        // the drag.
        if (!drag_word(game, level, entry.first, entry.first) || level.m_slots.at(entry.first) != entry.second) {
            ADD_FAILURE() << "the word " << entry.first << " did not fit";
            return false;
        }
    }
    return level.m_solved;
}

bool MiniGamePlayer::click_layer(GameHarness& game, ho_game::BaseHOLevelScreen& level, const std::string& layer)
{
    const auto found = level.find_scene_layer(layer);
    if (!found) {
        ADD_FAILURE() << "the painting has no layer " << layer;
        return false;
    }
    int32_t x = 0;
    int32_t y = 0;
    // Clicks the layer's centre without first checking that a press there reaches the layer.
    centre_of(*found, x, y);
    game.click_at(x, y);
    return true;
}

bool MiniGamePlayer::finish_painting(GameHarness& game, ho_game::BaseHOLevelScreen& level, int32_t moves)
{
    // Always works on the first layer of the first group. The loop ends when no groups remain or
    // when the first group has no layers left.
    while (!level.m_layer_groups.empty() && !level.m_layer_groups.front().m_layers.empty()) {
        if (!take_move(moves)) {
            return true;
        }
        const std::string layer = level.m_layer_groups.front().m_layers.front()->m_name;
        const size_t left = level.m_layer_groups.front().m_layers.size();
        if (!click_layer(game, level, layer)) {
            return false;
        }
        // A click that leaves the first group's list no shorter is taken as a miss. Without this
        // check the same layer would be clicked forever.
        if (!level.m_layer_groups.empty() && level.m_layer_groups.front().m_layers.size() >= left) {
            ADD_FAILURE() << "the click on " << layer << " found nothing";
            return false;
        }
    }
    return level.remaining_items_count() == 0;
}

} // namespace kq::test_support
