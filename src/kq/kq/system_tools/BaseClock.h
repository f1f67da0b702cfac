#pragma once

#include <cstdint>

namespace kq::system_tools {

// A monotonic clock in whole microseconds. The timers and the frame limiter
// read time only through it, so tests can drive them with a clock of their own.
class BaseClock
{
public:
    virtual ~BaseClock() = default;

    virtual int64_t now_microseconds() = 0;
    // Blocks for about the given time; it may return late, never measurably early.
    virtual void sleep_microseconds(int64_t duration) = 0;
};

// The process-wide clock of the platform.
BaseClock& system_clock();

} // namespace kq::system_tools
