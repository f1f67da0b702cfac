#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "FakeClock.h"
#include "kq/system_tools/FrameLimiter.h"

using kq::system_tools::FrameLimiter;

namespace {

constexpr float frame_period = 1.0f / 70.0f;

struct WaitCase
{
    const char* name;
    int64_t elapsed; // microseconds of frame work before the wait
    int64_t tick;
    int64_t oversleep;
    float expected;
};

} // namespace

TEST(FrameLimiter, FirstWaitAndWaitAfterResetReturnZeroAtOnce)
{
    kq::test::FakeClock clock;
    clock.tick = 1;
    FrameLimiter limiter(clock);
    EXPECT_EQ(limiter.wait(frame_period), 0.0f);
    clock.now += 500000;
    EXPECT_FLOAT_EQ(limiter.wait(frame_period), 0.5f);

    clock.now += 500000;
    limiter.reset();
    const int64_t before = clock.now;
    EXPECT_EQ(limiter.wait(frame_period), 0.0f);
    EXPECT_TRUE(clock.sleeps.empty());
    // The next step is measured from the wait after the reset.
    clock.now += 20000 - (clock.now - before);
    EXPECT_FLOAT_EQ(limiter.wait(frame_period), 0.020f);
}

TEST(FrameLimiter, StepsAreWholeMillisecondsOfAtLeastThePeriod)
{
    const WaitCase cases[] = {
        {"14 ms passed: goes on to 15", 14000, 10, 0, 0.015f},
        {"15 ms passed: returns at once", 15000, 10, 0, 0.015f},
        {"just under 15 ms", 14999, 1, 0, 0.015f},
        {"partial millisecond truncated", 15999, 10, 0, 0.015f},
        {"a long frame returns at once", 40000, 10, 0, 0.040f},
        {"no frame work", 0, 10, 0, 0.015f},
        {"coarse clock", 0, 700, 0, 0.015f},
        {"sleep returns late", 0, 10, 3000, 0.017f},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        kq::test::FakeClock clock;
        clock.tick = c.tick;
        clock.oversleep = c.oversleep;
        FrameLimiter limiter(clock);
        limiter.wait(frame_period);
        clock.sleeps.clear();

        // The first wait read the clock once, at the time it now measures from.
        clock.now = clock.now - c.tick + c.elapsed;
        const float step = limiter.wait(frame_period);
        EXPECT_FLOAT_EQ(step, c.expected);
        EXPECT_EQ(std::round(step * 1000.0f), step * 1000.0f);
        EXPECT_GE(step, frame_period);

        // Sleeping stops the spin margin short of the deadline; only that is spun.
        const int64_t slept = std::accumulate(clock.sleeps.begin(), clock.sleeps.end(), int64_t{0});
        if (c.elapsed >= 15000 - FrameLimiter::spin_microseconds) {
            EXPECT_TRUE(clock.sleeps.empty());
        } else {
            EXPECT_EQ(c.elapsed + slept, 15000 - FrameLimiter::spin_microseconds);
        }
    }
}

TEST(FrameLimiter, SuccessiveFramesAreMeasuredFromTheEndOfTheLastWait)
{
    kq::test::FakeClock clock;
    clock.tick = 100;
    FrameLimiter limiter(clock);
    limiter.wait(frame_period);
    for (int frame = 0; frame < 5; ++frame) {
        clock.now += 3000;
        EXPECT_FLOAT_EQ(limiter.wait(frame_period), 0.015f) << frame;
    }
    // A 100 ms frame is reported as it was, not split.
    clock.now += 100000;
    EXPECT_FLOAT_EQ(limiter.wait(frame_period), 0.100f);
}

namespace {

// Puts the system clock back into the process's limiter, also when a test fails.
struct ProcessLimiterClock
{
    explicit ProcessLimiterClock(kq::system_tools::BaseClock& clock) { FrameLimiter::instance().set_clock(&clock); }
    ~ProcessLimiterClock() { FrameLimiter::instance().set_clock(nullptr); }
};

} // namespace

TEST(FrameLimiter, TheProcessLimiterRunsOnTheClockATestGivesIt)
{
    FrameLimiter& limiter = FrameLimiter::instance();
    // Started on the system clock: a swap must not measure across two clocks.
    limiter.wait(frame_period);
    kq::test::FakeClock clock;
    clock.tick = 100;
    {
        ProcessLimiterClock swapped(clock);
        EXPECT_EQ(limiter.wait(frame_period), 0.0f);
        clock.now += 20000;
        EXPECT_FLOAT_EQ(limiter.wait(frame_period), 0.020f);
        // A short frame sleeps on the given clock, not the machine's.
        clock.now += 3000;
        EXPECT_FLOAT_EQ(limiter.wait(frame_period), 0.015f);
        EXPECT_EQ(clock.sleeps.size(), 1u);
    }
    const int64_t left_at = clock.now;
    EXPECT_EQ(limiter.wait(frame_period), 0.0f);
    EXPECT_EQ(clock.now, left_at);
}
