#pragma once

#include <functional>
#include <utility>

#include "kq/base_game/BaseScreenControl.h"

namespace kq::ho_game {

// The intro played between the loading of the menus and the main menu. For
// now it ends at its first update once it is fully shown.
class IntroScreen : public base_game::BaseScreenControl
{
public:
    IntroScreen(float width, float height, user_interface::UserInterfaceContext* context);

    void set_end_callback(std::function<void()> callback) { m_on_end = std::move(callback); }

    void on_show_end() override;
    void update(float dt) override;

private:
    std::function<void()> m_on_end;
    bool m_is_shown = false;
    bool m_has_ended = false;
};

} // namespace kq::ho_game
