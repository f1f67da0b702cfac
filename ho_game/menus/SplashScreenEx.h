#pragma once

#include <functional>
#include <utility>

#include "kq/base_game/BaseScreenControl.h"

namespace kq::ho_game {

// The start-up pictures "splash2.jpg" then "splash1.jpg", each fading in,
// holding and fading out over what lies below, on an animation built in
// code. The end function runs once, where the last picture starts to fade
// out; that fade plays on while the game moves to the next screen. A
// picture the data lacks is left out; without any, the end function runs at
// the first update. Takes no input.
class SplashScreenEx : public base_game::BaseScreenControl
{
public:
    SplashScreenEx(float width, float height, user_interface::UserInterfaceContext* context);
    // Drops what the screen loaded ("splash_ex").
    ~SplashScreenEx() override;

    void set_end_callback(std::function<void()> callback) { m_on_finished = std::move(callback); }

    void on_cursor_message(const user_interface::UserInterfaceMessage& message, int32_t state) override;

    // The end function, then the last fade-out plays to the end.
    void on_splash_end();

private:
    std::function<void()> m_on_finished;
};

} // namespace kq::ho_game
