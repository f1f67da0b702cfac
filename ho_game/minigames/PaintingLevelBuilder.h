#pragma once

#include <memory>
#include <string>

namespace kq::base_game {
class Parameter;
}

namespace kq::user_interface {
class BaseControl;
}

namespace kq::ho_game {

class BaseHOLevelScreen;

// What the two painting levels share: one painting without panning, every
// item layer of it to find in story and free play alike, rows hidden, and a
// click-through "error" layer over the painting that makes every click
// beside an item a wrong click. The paintings differ only by a row.
class PaintingLevelBuilder
{
public:
    struct Row
    {
        const char* level_key;
        const char* music;
        const char* layout;
        // "leather_back" under the painting, the plane at (0, 0); else the
        // plane centred in the 834 px right of the level menu.
        bool on_leather;
    };

    static constexpr const char* help_layout = "help_painting";
    static constexpr const char* error_layer = "error";
    // The screen's width right of the level menu, and where it starts.
    static constexpr float free_width = 834.0f;
    static constexpr float menu_width = 190.0f;

    static const Row halvard;
    static const Row crusaders;

    // The scene into a new "background plane" under the level plane, then
    // the saved finds, or a fresh pick of every item layer when the tree
    // holds none. Returns the plane.
    static std::shared_ptr<user_interface::BaseControl> build(BaseHOLevelScreen& screen, const Row& row,
                                                              const std::shared_ptr<base_game::Parameter>& state);
};

} // namespace kq::ho_game
