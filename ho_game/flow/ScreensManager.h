#pragma once

#include <memory>
#include <string>

#include "kq/base_game/BaseScreensManager.h"

namespace kq::base_game {
class AnimatedControl;
}

namespace kq::ho_game {

// The game's screen stack: every screen change of the game goes through it.
// One animation, "slide_up" on the slide control, plays every transition:
// its tracks "from" and "to" are bound to the two screens of the change and
// it stops at the marker of the change's kind (a missing marker: the end, or
// the start backwards):
//   push slide, pop slide, any other replace  0 to "slide", slide control shown
//   push fade                                 "fade_in" to "fade_out"
//   pop fade (the push's fade backwards)      "fade_out" back to "fade_in"
//   replace fade (a swap)                     "swap_start" to "swap_end"
// A change cut short by the next one leaves its screens posed as its end
// would. A screen pushed without transition is never popped: that pop
// raises the engine exception.
class ScreensManager : public base_game::BaseScreensManager
{
public:
    // The first screen is pushed without transition.
    ScreensManager(const std::string& name, user_interface::UserInterfaceContext* context,
                   const std::shared_ptr<base_game::BaseScreenControl>& first_screen);
    ~ScreensManager() override;

    // Builds the hidden slide control, the manager's size, with the layers
    // of "menu_slide", right beneath the manager in the manager's parent, so
    // the manager must have joined its parent first. A missing parent,
    // "menu_slide" or "slide_up" raises the engine exception naming it.
    void init_transitions() override;

    // Empty before init_transitions.
    const std::shared_ptr<base_game::AnimatedControl>& slide_control() const { return m_slide_control; }

protected:
    void start_push_transition(base_game::ScreenAnimationType type) override;
    void start_pop_transition(base_game::ScreenAnimationType type) override;
    void start_replace_transition(base_game::ScreenAnimationType type) override;
    void on_push_finished() override;
    void on_pop_finished() override;
    void on_replace_finished() override;
    // First in every completion: the screens let go, the slide control hidden.
    void on_transition_finished();

    // Named "slide control"; hidden except during slides.
    std::shared_ptr<base_game::AnimatedControl> m_slide_control;
};

} // namespace kq::ho_game
