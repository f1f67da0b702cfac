#pragma once

#include <cstdint>

#include "kq/system_tools/BaseClock.h"

namespace kq::system_tools {

// Paces the main loop and yields each frame's time step in whole milliseconds.
// It sleeps through all but the last millisecond of a wait and spins only that
// one, so pacing stays exact without holding a core busy for the whole frame.
// Main thread only.
class FrameLimiter
{
public:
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
