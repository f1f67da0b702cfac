#pragma once

#include <memory>
#include <optional>
#include <utility>

#include "ho_game/levels/CellsContainer.h"

namespace kq::ho_game {
class BaseDNALevelScreen;
}

namespace kq::test_support {

class GameHarness;

// Plays a DNA level as a person does: it looks at the board, clicks a cell,
// then clicks the free slot to move it to. It plans on a copy of the grid,
// so the level's own searches are not disturbed.
class DNAPlayer
{
public:
    using Move = std::pair<ho_game::CellPosition, ho_game::CellPosition>;

    DNAPlayer(GameHarness& game, std::shared_ptr<ho_game::BaseDNALevelScreen> level);

    // A reachable move that makes no group of six: the board gets its five cells.
    std::optional<Move> quiet_move() const;
    // A reachable move that makes a group of exactly that colour (1 to 4) and size.
    std::optional<Move> chain_move(int32_t value, int32_t length) const;
    // A move making a group that an open row of the list asks for.
    std::optional<Move> wanted_move() const;

    // The two clicks, then a short wait for the cells to settle.
    void move(const Move& move);
    void click_cell(const ho_game::CellPosition& position);

    // Quiet moves until the board is full and the question is up.
    bool fill_board(int32_t move_limit = 40);
    // That many quiet moves, fewer when the board fills first.
    bool play_quietly(int32_t moves);
    // Answers no when the level offers its help.
    bool decline_help();
    // Fills the board and answers the question: the level ends done.
    bool give_up();
    // Makes each wanted group it can find, up to the limit of moves; true once the level is won.
    bool play_for_win(int32_t move_limit);

    // Whether the level's "try_or_skip" question is on top.
    bool question_shown() const;

private:
    GameHarness& m_game;
    std::shared_ptr<ho_game::BaseDNALevelScreen> m_level;
};

} // namespace kq::test_support
