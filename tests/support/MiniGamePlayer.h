#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kq::base_game {
class BaseScreenControl;
class DraggingControl;
} // namespace kq::base_game

namespace kq::ho_game {
class BaseHOLevelScreen;
class FifteensLevelScreen;
class LetterLevelScreen;
class RoundLevelScreen;
class StatueLevelScreen;
class YachtMinigameLevelScreen;
} // namespace kq::ho_game

namespace kq::test_support {

class GameHarness;

// Plays the stand-alone mini-games through the harness's pointer, as a
// person would: statue pieces dragged onto their places, fifteen stones
// clicked into order, rings clicked into line, map and letter pieces
// dragged onto their places, painting items clicked. Walk-throughs end these levels through it.
// Each finish_ below takes a budget of moves as play does.
class MiniGamePlayer
{
public:
    // A mini-game this player knows, not yet won: it waits for play.
    static bool waits(const std::shared_ptr<base_game::BaseScreenControl>& screen);
    // Plays the screen (one of the kinds above) to its win; the dialog
    // follows by itself. False, with the test failed, when it cannot.
    static bool finish(GameHarness& game, const std::shared_ptr<base_game::BaseScreenControl>& screen);
    // As finish, but stops once that many moves (drags, clicks) are made:
    // true then, or at the win before it. A negative count has no end.
    static bool play(GameHarness& game, const std::shared_ptr<base_game::BaseScreenControl>& screen,
                     int32_t moves);
    // About half the moves the win takes from here (at least one).
    static int32_t half_of_the_moves(const std::shared_ptr<base_game::BaseScreenControl>& screen);

    // Statue. Drags the loose piece so that its companion comes to lie
    // (dx, dy) from its place: pressed at the piece's centre, one move, released.
    static bool drag_piece(GameHarness& game, ho_game::StatueLevelScreen& level, const std::string& key,
                           int32_t dx = 0, int32_t dy = 0);
    // Every loose piece onto its place, each once what it rests on is placed.
    static bool finish_statue(GameHarness& game, ho_game::StatueLevelScreen& level, int32_t moves = -1);

    // Fifteen. The cells whose stones slide into the empty cell one after
    // another to solve the board; empty when it is solved or no way was found.
    static std::vector<int32_t> solution(const ho_game::FifteensLevelScreen& level);
    // Clicks the stone in that cell.
    static bool click_cell(GameHarness& game, ho_game::FifteensLevelScreen& level, int32_t cell);
    static bool finish_fifteen(GameHarness& game, ho_game::FifteensLevelScreen& level, int32_t moves = -1);

    // Presses at the dragged control's centre, moves so that it comes to
    // (x, y) of its parent, releases. False, with the test failed, when the
    // press picks nothing up.
    static bool drag_to(GameHarness& game, base_game::DraggingControl& holder, float x, float y);

    // Circles. A window point on the ring that a press reaches, up from the centre.
    static bool ring_point(GameHarness& game, ho_game::RoundLevelScreen& level, const std::string& name, int32_t& x,
                           int32_t& y);
    // Clicks the ring once there.
    static bool click_circle(GameHarness& game, ho_game::RoundLevelScreen& level, const std::string& name);
    // Each ring turned into line with the first; a start already in line
    // takes a full turn of the first ring.
    static bool finish_round(GameHarness& game, ho_game::RoundLevelScreen& level, int32_t moves = -1);

    // Map pieces. Dragged to (dx, dy) from the target.
    static bool drag_map_piece(GameHarness& game, ho_game::YachtMinigameLevelScreen& level, const std::string& name,
                               int32_t dx = 0, int32_t dy = 0);
    static bool finish_map(GameHarness& game, ho_game::YachtMinigameLevelScreen& level, int32_t moves = -1);

    // Letter pieces. Dragged to (dx, dy) from the slot's marker.
    static bool drag_word(GameHarness& game, ho_game::LetterLevelScreen& level, const std::string& piece,
                          const std::string& slot, int32_t dx = 0, int32_t dy = 0);
    static bool finish_letter(GameHarness& game, ho_game::LetterLevelScreen& level, int32_t moves = -1);

    // Paintings. Clicks the layer's centre.
    static bool click_layer(GameHarness& game, ho_game::BaseHOLevelScreen& level, const std::string& layer);
    // Every item layer still to find, clicked.
    static bool finish_painting(GameHarness& game, ho_game::BaseHOLevelScreen& level, int32_t moves = -1);
};

} // namespace kq::test_support
