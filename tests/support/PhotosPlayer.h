#pragma once

#include <memory>

namespace kq::base_game {
class BaseScreenControl;
}

namespace kq::test_support {

class GameHarness;

// Plays a photos or piece-puzzle level to its end: every group of a picture
// is laid on its first group's place and dropped there, round after round,
// until each picture is whole; on a photos level every listed object is then
// taken; it returns once the level has completed by itself.
class PhotosPlayer
{
public:
    // Whether the screen is a photos or piece-puzzle level.
    static bool waits(const std::shared_ptr<base_game::BaseScreenControl>& screen);
    static bool finish(GameHarness& game, const std::shared_ptr<base_game::BaseScreenControl>& screen);
};

} // namespace kq::test_support
