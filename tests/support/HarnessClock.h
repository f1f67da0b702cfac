#pragma once

#include <cstdint>

#include "kq/system_tools/BaseClock.h"

namespace kq::test_support {

// Time that moves only when its owner moves it, or a wait sleeps on it. A
// wait that spins on it without sleeping (a frame stepped around the game
// harness) is moved on a microsecond a read once it has read the same time
// a thousand times, instead of hanging. One thread only.
class HarnessClock : public system_tools::BaseClock
{
public:
    int64_t now_microseconds() override
    {
        if (++m_reads_unmoved > spin_reads) {
            ++m_now;
        }
        return m_now;
    }

    void sleep_microseconds(int64_t duration) override { move(duration); }

    void move(int64_t duration)
    {
        m_now += duration;
        m_reads_unmoved = 0;
    }

    // Back to the time it starts at, so every start reads the same ticks.
    void reset()
    {
        m_now = start_microseconds;
        m_reads_unmoved = 0;
    }

private:
    static constexpr int spin_reads = 1000;
    static constexpr int64_t start_microseconds = 1000000;
    int64_t m_now = start_microseconds;
    int m_reads_unmoved = 0;
};

} // namespace kq::test_support
