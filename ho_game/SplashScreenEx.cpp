/*
 * Shows the splash, then hands control on: on_show_end marks it shown, and the next update runs
 * the end callback.
 */
#include "ho_game/SplashScreenEx.h"

namespace kq::ho_game {

SplashScreenEx::SplashScreenEx(float width, float height, user_interface::UserInterfaceContext* context)
    : BaseScreenControl("splash screen", context)
{
    set_size(width, height);
}

void SplashScreenEx::on_show_end()
{
    m_is_shown = true;
}

void SplashScreenEx::update(float dt)
{
    BaseScreenControl::update(dt);
    // m_has_ended keeps the end to one call, and it is set even when no callback was given.
    if (m_is_shown && !m_has_ended) {
        m_has_ended = true;
        if (m_on_end) {
            m_on_end();
        }
    }
}

} // namespace kq::ho_game
