/*
 * Paces frames by comparing whole elapsed milliseconds with the period in float seconds. wait
 * sleeps to within spin_microseconds of the first whole millisecond that satisfies the period,
 * then polls the clock until it does. The moment wait returns becomes the start of the next
 * measurement.
 */
#include "kq/system_tools/FrameLimiter.h"

#include <cmath>

namespace kq::system_tools {

namespace {

bool period_reached(int64_t milliseconds, float period)
{
    return static_cast<float>(milliseconds) / 1000.0f >= period;
}

// The fewest whole milliseconds that satisfy the period.
int64_t milliseconds_needed(float period)
{
    // The double estimate can disagree with the float test in period_reached, so the two loops
    // settle on the exact boundary: a period of 1/60 gives 17, since 16 ms fails and 17 ms passes.
    const double estimate = std::ceil(static_cast<double>(period) * 1000.0);
    int64_t needed = estimate > 1e12 ? static_cast<int64_t>(1e12) : static_cast<int64_t>(estimate);
    while (!period_reached(needed, period)) {
        ++needed;
    }
    while (needed > 0 && period_reached(needed - 1, period)) {
        --needed;
    }
    return needed;
}

} // namespace

FrameLimiter::FrameLimiter(BaseClock& clock)
    : m_clock(&clock)
{
}

FrameLimiter& FrameLimiter::instance()
{
    static FrameLimiter limiter;
    return limiter;
}

float FrameLimiter::wait(float period)
{
    if (!m_started) {
        m_last = m_clock->now_microseconds();
        m_started = true;
        return 0.0f;
    }
    // Negative and NaN periods both become 0, which returns at once.
    if (!(period > 0.0f)) {
        period = 0.0f;
    }
    const int64_t needed = milliseconds_needed(period);
    int64_t now = 0;
    int64_t milliseconds = 0;
    for (;;) {
        now = m_clock->now_microseconds();
        // Truncated to whole milliseconds, so 16.9 ms counts as 16.
        milliseconds = (now - m_last) / 1000;
        if (period_reached(milliseconds, period)) {
            break;
        }
        // Counts down to the deadline: at 1/60 s and 3 ms in, 14000 µs remain and 13950 are slept.
        const int64_t remaining = m_last + needed * 1000 - now;
        if (remaining > spin_microseconds) {
            m_clock->sleep_microseconds(remaining - spin_microseconds);
        }
    }
    // Time beyond the returned whole milliseconds is not carried into the next frame's step.
    m_last = now;
    return static_cast<float>(milliseconds) / 1000.0f;
}

void FrameLimiter::reset()
{
    m_started = false;
}

void FrameLimiter::set_clock(BaseClock* clock)
{
    m_clock = clock != nullptr ? clock : &system_clock();
    m_started = false;
}

} // namespace kq::system_tools
