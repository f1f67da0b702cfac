#pragma once

#include "kq/system_tools/BaseClock.h"

namespace kq::system_tools_pc {

// CLOCK_MONOTONIC: never jumps with the wall clock.
class MonotonicClock : public system_tools::BaseClock
{
public:
    int64_t now_microseconds() override;
    void sleep_microseconds(int64_t duration) override;
};

} // namespace kq::system_tools_pc
