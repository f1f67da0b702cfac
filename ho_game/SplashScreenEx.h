#pragma once

#include <functional>
#include <utility>

#include "kq/base_game/BaseScreenControl.h"

namespace kq::ho_game {

// The splash sequence shown before the menus load. For now it ends at its
// first update once it is fully shown.
class SplashScreenEx : public base_game::BaseScreenControl
{
public:
    SplashScreenEx(float width, float height, user_interface::UserInterfaceContext* context);

    void set_end_callback(std::function<void()> callback) { m_on_end = std::move(callback); }

    void on_show_end() override;
    void update(float dt) override;

private:
    std::function<void()> m_on_end;
    bool m_is_shown = false;
    bool m_has_ended = false;
};

} // namespace kq::ho_game
