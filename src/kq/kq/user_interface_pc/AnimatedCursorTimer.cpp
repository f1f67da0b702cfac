/*
 * Adds a callback to SimpleTimer: each update advances the timer, then hands the total elapsed
 * time to the callback if one is set.
 */
#include "kq/user_interface_pc/AnimatedCursorTimer.h"

namespace kq::user_interface_pc {

AnimatedCursorTimer::AnimatedCursorTimer(Callback callback, system_tools::BaseClock& clock)
    : SimpleTimer(clock)
    , m_callback(std::move(callback))
{
}

void AnimatedCursorTimer::update()
{
    SimpleTimer::update();
    if (m_callback) {
        m_callback(total());
    }
}

} // namespace kq::user_interface_pc
