#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace kq::base_game {
class BaseScreenControl;
}

namespace kq::test_support {

class GameHarness;

// Plays a photos or piece-puzzle level to its end as a person does, through
// the harness's pointer: for each picture it takes the group whose whole
// picture would lie best in the view (dragging it further in when needed),
// then presses every other group where it shows, drags it onto that place
// and releases it, round after round, until the picture is one group. On a
// photos level it then clicks every listed object where it shows. It reads
// only the level's own state and returns once the level has completed.
class PhotosPlayer
{
public:
    // Whether the screen is a photos or piece-puzzle level.
    static bool waits(const std::shared_ptr<base_game::BaseScreenControl>& screen);
    static bool finish(GameHarness& game, const std::shared_ptr<base_game::BaseScreenControl>& screen);
    // Every picture of the level joined whole, and on a photos level their
    // objects come into play: what finish does before it finds them.
    static bool assemble_pictures(GameHarness& game, const std::shared_ptr<base_game::BaseScreenControl>& screen);
    // One picture of the level joined until no more than that many groups
    // are left (whole by default). False (and the test failed) when more
    // stay or the level has no such picture.
    static bool assemble(GameHarness& game, const std::shared_ptr<base_game::BaseScreenControl>& screen,
                         const std::string& picture, size_t groups_left = 1);
    // The first picture still in pieces joined down to half its groups.
    static bool join_half(GameHarness& game, const std::shared_ptr<base_game::BaseScreenControl>& screen);
    // Clicks the hinted object, else the first in play whose row is shown,
    // where it shows; false (and the test failed) when no part of it shows
    // or the click did not take it.
    static bool find_next(GameHarness& game, const std::shared_ptr<base_game::BaseScreenControl>& screen);
};

} // namespace kq::test_support
