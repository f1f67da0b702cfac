#pragma once

#include <cstdint>
#include <vector>

#include "kq/system_tools/BaseClock.h"

namespace kq::test {

// Time moves only when read (by `tick`, as a busy loop would see it) or slept
// through (by the duration plus `oversleep`).
class FakeClock : public system_tools::BaseClock
{
public:
    int64_t now_microseconds() override
    {
        const int64_t value = now;
        now += tick;
        return value;
    }

    void sleep_microseconds(int64_t duration) override
    {
        sleeps.push_back(duration);
        now += duration + oversleep;
    }

    int64_t now = 1000000;
    int64_t tick = 0;
    int64_t oversleep = 0;
    std::vector<int64_t> sleeps;
};

} // namespace kq::test
