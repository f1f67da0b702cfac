#pragma once

#include <cstdint>

#include "kq/system_tools/BaseClock.h"

namespace kq::system_tools {

// Paces the main loop and yields each frame's time step in whole milliseconds.
// It sleeps through all but the last spin_microseconds of a wait and spins
// only those, so pacing stays exact (a sleep may end up to a millisecond
// late without changing the step) while an idle game uses little of a core.
// Main thread only.
class FrameLimiter
{
public:
    // Microseconds before the deadline at which sleeping gives way to spinning.
    static constexpr int64_t spin_microseconds = 50;

    explicit FrameLimiter(BaseClock& clock = system_clock());

    static FrameLimiter& instance();

    // Waits until at least `period` seconds have passed since the previous wait
    // and returns the time that passed; 0 at once on the first call after
    // creation or reset.
    float wait(float period);
    // The next wait starts measuring afresh (so time spent building a screen
    // is not handed to the next frame).
    void reset();
    // Tests drive the process's limiter with a clock of their own; null puts
    // the system clock back. The next wait measures afresh on the new clock.
    void set_clock(BaseClock* clock);

private:
    BaseClock* m_clock;
    bool m_started = false;
    int64_t m_last = 0;
};

} // namespace kq::system_tools
