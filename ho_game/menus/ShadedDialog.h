#pragma once

#include <functional>
#include <memory>
#include <string>

namespace kq::base_game {
class BaseScreenControl;
class LayeredControls;
} // namespace kq::base_game

namespace kq::ho_game {

// A dialog over the screen below it: a back shade the screen's size, then
// the layout of that name with its "-b" and "-n" buttons wired and its
// other layers out of input. The click of "<button> -b", else of
// "<button> -n", runs the handler with no click sound of its own; without
// either layer the dialog has no such button. A missing layout raises the
// engine exception.
std::shared_ptr<base_game::LayeredControls> build_shaded_dialog(base_game::BaseScreenControl& screen,
                                                                const std::string& layout_name,
                                                                const std::string& button,
                                                                std::function<void()> on_click);

} // namespace kq::ho_game
