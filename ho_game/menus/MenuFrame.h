#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kq::base_game {
class AnimatedControl;
class AnimationInstance;
class BaseScreenControl;
class LayeredControls;
} // namespace kq::base_game
namespace kq::resource_manager {
class ResourceSegmentRecorder;
}
namespace kq::user_interface {
class BaseControl;
struct UserInterfaceMessage;
} // namespace kq::user_interface

namespace kq::ho_game {

// What the menu and meta screens share: layouts whose layer names carry
// button marks, rollovers, the click sound, sub-screens, deferred steps,
// looping decorations, the cursor and resource segments.
class MenuFrame
{
public:
    // The marks a screen's layouts use.
    enum Marks
    {
        // "-n" buttons with their "-r" rollovers.
        marks_n,
        // "-b" buttons highlighting the layer named before the mark, and "-n" buttons.
        marks_b_and_n,
        // "-n" buttons whose rollover is the name before the first " -n",
        // then " -r" (the help file's cut: the blank belongs to the mark).
        marks_n_spaced,
    };

    // Over the layers in layout order. With the input-off pass, a layer
    // whose name has none of the marks in use takes no input. A "-n" button
    // fades its rollover (the name before the first "-n", then "-r") with
    // "new_main_menu_on_mouse_over"; a "-b" button its highlight (the name up
    // to the first "-b", less the one character before it) with
    // "main_menu_on_mouse_over"; a name with both marks drives both. Without
    // the layer or its animation the button simply has no rollover.
    static void wire_menu_buttons(const base_game::LayeredControls& layout, Marks marks, bool input_off);

    // The control's own instance plays on from where it stands, forwards to
    // its end or backwards to its start, so a half-done fade turns back smoothly.
    static void rollover_forward(base_game::AnimatedControl& control);
    static void rollover_backward(base_game::AnimatedControl& control);

    // "button_0.ogg" at the effects volume.
    static void play_click_sound();
    // Loads it without playing it.
    static void load_click_sound();
    // The click of the layer of that exact name: the click sound, then the
    // handler. False, and nothing set, when the layout lacks the layer.
    static bool wire_click(const base_game::LayeredControls& layout, const std::string& name,
                           std::function<void()> handler);

    // The layout of that name built under the parent: its layers become the
    // parent's last children, in layout order. A missing layout raises the
    // engine exception.
    static std::shared_ptr<base_game::LayeredControls> build_layout(user_interface::BaseControl& parent,
                                                                    const std::string& name);

    // The source's width and height, told to the screen.
    static void take_size(base_game::BaseScreenControl& screen, const user_interface::BaseControl& source);
    // The screen takes the opener's size and fades in above it; the opener
    // stays below without input until the screen pops itself. The opener
    // must be on a screens manager (the engine exception otherwise).
    static void open_sub_screen(base_game::BaseScreenControl& opener,
                                const std::shared_ptr<base_game::BaseScreenControl>& screen);
    // Pops the screen from its manager; nothing when it is on none.
    static void close_screen(base_game::BaseScreenControl& screen);
    // Runs once the screen is active again: after its own transition, or
    // after the screen above it has gone.
    static void defer(base_game::BaseScreenControl& screen, std::function<void()> step);

    // At each completion the instance starts again from time 0 after a delay
    // between min and max seconds (drawn from kq::crand; 0, 0 loops at once).
    static void loop_after_random_delay(base_game::BaseScreenControl& screen,
                                        const std::shared_ptr<base_game::AnimationInstance>& instance, float min, float max);
    // A looping decoration over a whole layout: a new instance of the
    // animation (with its clones made first when asked), every layer bound
    // under its own name, posed, playing to its end and registered on the
    // screen under the animation's name. Empty, and nothing started, when
    // the data lacks the animation.
    static std::shared_ptr<base_game::AnimationInstance> start_decoration(base_game::BaseScreenControl& screen,
                                                               base_game::LayeredControls& layout,
                                                               const std::string& animation_name, bool clones,
                                                               float min, float max);

    // "default.cur", for the screens that set it whenever they finish showing.
    static void show_default_cursor(const user_interface::BaseControl& screen);

    // Records what is loaded while it lives under the segment (no progress callback).
    static std::unique_ptr<resource_manager::ResourceSegmentRecorder> record_segment(const std::string& name);
    // Drops what every finished segment of that name loaded.
    static void unload_segment(const std::string& name);

    // The cursor handling of a screen that only passes its messages to the
    // button behaviour below the screen base.
    static void pass_cursor_message(base_game::BaseScreenControl& screen,
                                    const user_interface::UserInterfaceMessage& message, int32_t state);
};

} // namespace kq::ho_game
