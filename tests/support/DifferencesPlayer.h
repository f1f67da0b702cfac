#pragma once

#include <memory>
#include <string>

#include "support/GameHarness.h"

namespace kq::ho_game {
class BaseDifferencesLevelScreen;
}

namespace kq::test_support {

// Plays a differences level through the pointer, as a person would: each
// piece is taken by its centre and dragged across to where it belongs.
class DifferencesPlayer
{
public:
    explicit DifferencesPlayer(GameHarness& game);

    // The differences level on top of the screens, or empty.
    std::shared_ptr<ho_game::BaseDifferencesLevelScreen> level() const;
    // Drags the loose piece (its name without "!") to its drop point moved
    // by the miss, in whole pixels. False (and the test failed) without a
    // differences level on top or such a loose piece.
    bool drag_piece(const std::string& name, int32_t miss_x = 0, int32_t miss_y = 0);
    // Drags that many loose pieces home in name order; all with a negative count.
    bool place_pieces(int count = -1);
    // Every loose piece home: the level then ends a second later.
    bool finish() { return place_pieces(-1); }

private:
    GameHarness& m_game;
};

} // namespace kq::test_support
