/*
 * Plays a DNA level through real clicks, planning each move on a copy of the cell grid. first_move
 * lists lone cells ahead of grouped ones and tries every empty slot the path finder reaches. It
 * scores each trial by the size of the region the moved cell joins. The three move queries differ
 * only in the test they pass it, and the play routines chain moves while watching the top screen
 * for the level's yes-no question.
 */
#include "support/DNAPlayer.h"

#include <cmath>

#include <gtest/gtest.h>

#include "ho_game/flow/ScreensManager.h"
#include "ho_game/levels/BaseDNALevelScreen.h"
#include "ho_game/levels/DNAItem.h"
#include "ho_game/levels/DNAPathFinder.h"
#include "ho_game/levels/ItemsContainer.h"
#include "ho_game/menus/TutorialPromtDialogScreen.h"
#include "kq/base_game/YesNoDialogScreen.h"
#include "support/GameHarness.h"

namespace kq::test_support {

namespace {

// A person moves a stray cell before breaking up a group: cells alone first.
template <typename Accept>
std::optional<DNAPlayer::Move> first_move(const ho_game::CellsContainer& board, Accept accept)
{
    auto cells = std::make_shared<ho_game::CellsContainer>(board);
    ho_game::DNAPathFinder finder(cells);
    std::vector<size_t> order;
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t from = 0; from < cells->m_values.size(); ++from) {
            // Values of zero or less are never moved. Only a value of exactly zero counts as a
            // free target below.
            if (cells->m_values[from] <= 0) {
                continue;
            }
            finder.find_region(cells->position(int32_t(from)));
            // Pass 0 keeps cells whose region is one cell and pass 1 the rest, so each occupied
            // cell is listed once.
            if ((finder.result().size() == 1) == (pass == 0)) {
                order.push_back(from);
            }
        }
    }
    for (const size_t from : order) {
        for (size_t to = 0; to < cells->m_values.size(); ++to) {
            if (cells->m_values[to] != 0) {
                continue;
            }
            const DNAPlayer::Move move = {cells->position(int32_t(from)), cells->position(int32_t(to))};
            if (!finder.find_path(move.first, move.second)) {
                continue;
            }
            const int32_t value = cells->m_values[from];
            // The cell is moved on the copy, the region at the target is measured, and the move is
            // undone before judging. Every later trial therefore starts from the same board.
            cells->m_values[to] = value;
            cells->m_values[from] = 0;
            finder.find_region(move.second);
            const int32_t size = int32_t(finder.result().size());
            cells->m_values[from] = value;
            cells->m_values[to] = 0;
            if (accept(value, size)) {
                return move;
            }
        }
    }
    return std::nullopt;
}

} // namespace

DNAPlayer::DNAPlayer(GameHarness& game, std::shared_ptr<ho_game::BaseDNALevelScreen> level)
    : m_game(game)
    , m_level(std::move(level))
{
}

std::optional<DNAPlayer::Move> DNAPlayer::quiet_move() const
{
    // Quiet means the resulting group is shorter than the least chain: with a least of 6, a group
    // of 5 still counts.
    const int32_t least = m_level->m_min_chain_length;
    return first_move(*m_level->m_cells, [least](int32_t, int32_t size) { return size < least; });
}

std::optional<DNAPlayer::Move> DNAPlayer::chain_move(int32_t value, int32_t length) const
{
    return first_move(*m_level->m_cells,
                      [=](int32_t moved, int32_t size) { return moved == value && size == length; });
}

std::optional<DNAPlayer::Move> DNAPlayer::wanted_move() const
{
    const auto& level = *m_level;
    return first_move(*m_level->m_cells, [&level](int32_t value, int32_t size) {
        // A row matches when it still needs groups, bears the colour name of the moved value, and
        // asks for exactly that size.
        for (const auto& item : level.m_items_container->m_items) {
            const auto* row = dynamic_cast<const ho_game::DNAItem*>(item.get());
            if (row && row->m_remaining_count > 0 && row->m_name == level.color_name(value) &&
                row->m_length == size) {
                return true;
            }
        }
        return false;
    });
}

void DNAPlayer::click_cell(const ho_game::CellPosition& position)
{
    const auto centre = ho_game::BaseDNALevelScreen::cell_position(position.first, position.second);
    m_game.click_at(int32_t(std::floor(centre.first + 0.5f)), int32_t(std::floor(centre.second + 0.5f)));
}

void DNAPlayer::move(const Move& move)
{
    click_cell(move.first);
    click_cell(move.second);
    m_game.run_for(0.4, 0.1);
}

bool DNAPlayer::question_shown() const
{
    const auto& screens = m_game.screens_manager().screens();
    if (screens.empty()) {
        return false;
    }
    // The front entry is the top screen. The tutorial prompt is excluded so that only the level's
    // question counts.
    const auto& top = screens.front().screen;
    return std::dynamic_pointer_cast<base_game::YesNoDialogScreen>(top) &&
           !std::dynamic_pointer_cast<ho_game::TutorialPromtDialogScreen>(top);
}

bool DNAPlayer::fill_board(int32_t move_limit)
{
    if (!play_quietly(move_limit)) {
        return false;
    }
    // play_quietly also returns true when its moves run out, so the question is checked here to
    // tell a full board from a spent limit.
    if (question_shown()) {
        return true;
    }
    ADD_FAILURE() << "the board did not fill in " << move_limit << " moves";
    return false;
}

bool DNAPlayer::play_quietly(int32_t moves)
{
    // The question is checked before each move, so a board that fills early ends the loop without
    // failure.
    for (int32_t n = 0; n < moves && !question_shown(); ++n) {
        const std::optional<Move> next = quiet_move();
        if (!next) {
            ADD_FAILURE() << "no quiet move on a board of " << m_level->cell_count() << " cells";
            return false;
        }
        move(*next);
        m_game.settle();
    }
    return true;
}

bool DNAPlayer::decline_help()
{
    // The offer comes once the level is active.
    m_game.run_for(0.2, 0.1);
    m_game.settle();
    const std::shared_ptr<base_game::BaseScreenControl> top = m_game.screens_manager().screens().front().screen;
    if (!std::dynamic_pointer_cast<ho_game::TutorialPromtDialogScreen>(top)) {
        return true;
    }
    // Waits until the prompt is active, then presses its "no -n" button by path.
    if (!m_game.run_until([&] { return top->m_is_active; }, 3.0) || !m_game.click(top->m_name + "/no -n")) {
        return false;
    }
    return m_game.settle();
}

bool DNAPlayer::give_up()
{
    if (!decline_help() || !fill_board()) {
        return false;
    }
    // With the board full, no is answered on the top screen, then the level's done flag is awaited
    // for up to 5 s of game time.
    if (!m_game.click(m_game.screens().front() + "/no -n")) {
        return false;
    }
    return m_game.run_until([&] { return m_level->m_is_done; }, 5.0);
}

bool DNAPlayer::play_for_win(int32_t move_limit)
{
    // A move that completes an open row is preferred. A quiet move is the fallback so the board
    // keeps changing.
    for (int32_t n = 0; n < move_limit && !m_level->m_is_done; ++n) {
        std::optional<Move> next = wanted_move();
        if (!next) {
            next = quiet_move();
        }
        // No move at all, or the question on screen, ends the attempt as not won.
        if (!next || question_shown()) {
            return false;
        }
        move(*next);
    }
    return m_level->m_is_done;
}

} // namespace kq::test_support
