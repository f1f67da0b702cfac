#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace kq::base_game {
class DraggingControl;
class LayeredControls;
class MaskedControl;
class Parameter;
} // namespace kq::base_game

namespace kq::user_interface {
class BaseControl;
}

namespace kq::ho_game {

class SimpleGameLevelScreen;

// What the stand-alone mini-games share on the common level screen: the
// hints switched off for good, the puzzle's plane built from its layouts,
// layers turned into pieces the player drags, the delayed report of a win,
// the drop sounds and the counting node of the saved state. The puzzles
// call these from their own screens; nothing here is virtual.
class MiniGameFrame
{
public:
    // The leather background two of the puzzles are built on.
    static constexpr const char* leather_back = "leather_back";

    // The help panel from the layout, taking no rows of the items list;
    // hints off and their controls hidden.
    static void set_up(SimpleGameLevelScreen& screen, const std::string& help_layout);

    // The music set and preloaded, then a plane named "background plane"
    // under the level plane with each layout built into it, in order, and
    // the plane sized to the last one. Every layer of "leather_back" is
    // disabled. Against the right edge, the plane stands at (w - p, 0).
    // A layout the data lacks raises the engine exception naming it.
    static std::shared_ptr<user_interface::BaseControl> build_plane(
        SimpleGameLevelScreen& screen, const std::string& music, const std::shared_ptr<base_game::Parameter>& state,
        const std::vector<std::string>& layouts, bool against_right_edge,
        std::vector<std::shared_ptr<base_game::LayeredControls>>& built);

    // The layer of that exact name, or the engine exception naming the layout and the layer.
    static std::shared_ptr<base_game::MaskedControl> require(const base_game::LayeredControls& layout,
                                                             const std::string& layout_name,
                                                             const std::string& layer_name);

    // The layer moved into a new holder of the given name that stands where
    // the layer stood, in position and in the plane's drawing order.
    static std::shared_ptr<base_game::DraggingControl> make_holder(user_interface::BaseControl& plane,
                                                                   const std::shared_ptr<user_interface::BaseControl>& layer,
                                                                   const std::string& name);

    // The level-complete dialog after the delay, through the screen's actions.
    static void complete_after(SimpleGameLevelScreen& screen, float delay);
    // At the common effects volume.
    static void play_drop_sound(const std::string& name);

    // How many entries of a counting node to read: its value, but none when
    // it is negative or no number and never more than the children present
    // (saved states come from editable profiles).
    static size_t entry_count(const std::string& value, size_t present);
    // The count of the node of that name under the root, by the rule above.
    static size_t entry_count(const std::shared_ptr<base_game::Parameter>& root, const std::string& name);

    // After the common restore: a restored "hint_enabled" must not start a
    // recharge behind the hidden controls, so hints go off before they hide.
    static void end_restore(SimpleGameLevelScreen& screen);
};

} // namespace kq::ho_game
