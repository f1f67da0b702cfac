#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kq::base_game {
class BaseScreenControl;
}

namespace kq::ho_game {
class FifteensLevelScreen;
class StatueLevelScreen;
} // namespace kq::ho_game

namespace kq::test_support {

class GameHarness;

// Plays the stand-alone mini-games through the harness's pointer, as a
// person would: statue pieces dragged onto their places, fifteen stones
// clicked into order. Walk-throughs end these levels through it.
class MiniGamePlayer
{
public:
    // A mini-game this player knows, not yet won: it waits for play.
    static bool waits(const std::shared_ptr<base_game::BaseScreenControl>& screen);
    // Plays the screen (one of the kinds above) to its win; the dialog
    // follows by itself. False, with the test failed, when it cannot.
    static bool finish(GameHarness& game, const std::shared_ptr<base_game::BaseScreenControl>& screen);

    // Statue. Drags the loose piece so that its companion comes to lie
    // (dx, dy) from its place: pressed at the piece's centre, one move, released.
    static bool drag_piece(GameHarness& game, ho_game::StatueLevelScreen& level, const std::string& key,
                           int32_t dx = 0, int32_t dy = 0);
    // Every loose piece onto its place, each once what it rests on is placed.
    static bool finish_statue(GameHarness& game, ho_game::StatueLevelScreen& level);

    // Fifteen. The cells whose stones slide into the empty cell one after
    // another to solve the board; empty when it is solved or no way was found.
    static std::vector<int32_t> solution(const ho_game::FifteensLevelScreen& level);
    // Clicks the stone in that cell.
    static bool click_cell(GameHarness& game, ho_game::FifteensLevelScreen& level, int32_t cell);
    static bool finish_fifteen(GameHarness& game, ho_game::FifteensLevelScreen& level);
};

} // namespace kq::test_support
