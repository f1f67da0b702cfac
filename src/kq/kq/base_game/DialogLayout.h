#pragma once

#include <memory>
#include <string>

#include "kq/user_interface/BaseButtonControl.h"

namespace kq::base_game {

class AnimatedControl;
class BaseScreenControl;
class LayeredControls;
class MaskedControl;

// What the dialogs share: the shaded background, the layout's layers as
// children, button highlights found by the layer names, and button lookup.
class DialogLayout
{
public:
    // A "background" child of the given size drawn with the back shade, then
    // the layers of the level description of that name, in layout order.
    // A missing layout raises the engine exception.
    static std::shared_ptr<LayeredControls> build(BaseScreenControl& dialog, const std::string& layout_name,
                                                  float width, float height);

    // Layers named with neither "-b" nor "-n" are pictures and take no
    // input. "name -b" highlights "name" with "main_menu_on_mouse_over";
    // "name -n" highlights "name -r" with "new_main_menu_on_mouse_over".
    static void wire_highlights(const LayeredControls& controls);

    // The layer named first, else the one named second; its click calls the handler.
    static void wire_button(const LayeredControls& controls, const std::string& first, const std::string& second,
                            user_interface::BaseButtonControl::Callback handler);

    // The highlight plays forwards to its end, or backwards to its start.
    static void highlight_on(AnimatedControl& control);
    static void highlight_off(AnimatedControl& control);

    // The sound of every dialog answer.
    static void play_answer_sound();
};

} // namespace kq::base_game
