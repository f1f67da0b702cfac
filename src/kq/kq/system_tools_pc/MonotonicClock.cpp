/*
 * Implements the process clock on CLOCK_MONOTONIC and hands out a single function-local instance
 * through system_clock.
 */
#include "kq/system_tools_pc/MonotonicClock.h"

#include <cerrno>
#include <ctime>

namespace kq::system_tools_pc {

int64_t MonotonicClock::now_microseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

void MonotonicClock::sleep_microseconds(int64_t duration)
{
    if (duration <= 0) {
        return;
    }
    timespec request{};
    request.tv_sec = static_cast<time_t>(duration / 1000000);
    // 1500000 µs splits into 1 s and 500000000 ns.
    request.tv_nsec = static_cast<long>(duration % 1000000) * 1000;
    timespec remaining{};
    // A signal that interrupts the sleep resumes it with what remains; any other error ends the
    // sleep early.
    while (nanosleep(&request, &remaining) != 0 && errno == EINTR) {
        request = remaining;
    }
}

} // namespace kq::system_tools_pc

namespace kq::system_tools {

BaseClock& system_clock()
{
    static system_tools_pc::MonotonicClock clock;
    return clock;
}

} // namespace kq::system_tools
