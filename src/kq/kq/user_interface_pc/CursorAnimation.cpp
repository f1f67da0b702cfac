/*
 * Maps elapsed time to a step by summing the step lengths into one period, reducing the time
 * modulo that period and walking the steps.
 */
#include "kq/user_interface_pc/CursorAnimation.h"

namespace kq::user_interface_pc {

size_t CursorAnimation::step_at(uint64_t elapsed_microseconds) const
{
    uint64_t period = 0;
    for (const Step& step : m_steps) {
        period += step.jiffies;
    }
    // Fewer than two steps, or all steps of zero length, give step 0, which also avoids a modulo
    // by zero.
    if (m_steps.size() < 2 || period == 0) {
        return 0;
    }
    // Whole jiffies, without overflow for any time.
    const uint64_t jiffies = elapsed_microseconds / 1000000 * jiffies_per_second
        + elapsed_microseconds % 1000000 * jiffies_per_second / 1000000;
    // For example, steps of 10 and 20 jiffies at 0.7 s: 700000 µs gives 42 jiffies, and 42 % 30 =
    // 12. The first step does not cover 12, and the remaining 2 falls in step 1.
    uint64_t time = jiffies % period;
    for (size_t i = 0; i < m_steps.size(); ++i) {
        if (time < m_steps[i].jiffies) {
            return i;
        }
        time -= m_steps[i].jiffies;
    }
    return m_steps.size() - 1;
}

} // namespace kq::user_interface_pc
