/*
 * Accumulates clock time. Each update adds the microseconds since the last update, the last
 * restart or construction to the total.
 */
#include "kq/system_tools/SimpleTimer.h"

namespace kq::system_tools {

SimpleTimer::SimpleTimer(BaseClock& clock)
    : m_clock(clock)
    , m_last(clock.now_microseconds())
{
}

void SimpleTimer::update()
{
    const int64_t now = m_clock.now_microseconds();
    const int64_t elapsed = now - m_last;
    // A clock that goes backwards adds nothing. A sum that would wrap leaves both totals
    // unchanged, though the reference point still moves on.
    const uint64_t new_total = m_total + static_cast<uint64_t>(elapsed > 0 ? elapsed : 0);
    if (new_total >= m_total) {
        m_previous_total = m_total;
        m_total = new_total;
    }
    m_last = now;
}

void SimpleTimer::restart()
{
    m_last = m_clock.now_microseconds();
}

} // namespace kq::system_tools
