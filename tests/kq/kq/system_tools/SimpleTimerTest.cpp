/*
 * Drives SimpleTimer with a FakeClock that moves only when the test adds to now, so every interval
 * is exact. update adds the time since the last update or restart to the total. restart moves that
 * reference point without touching the totals. Values must stay exact over hours of microseconds.
 */
#include <gtest/gtest.h>

#include "FakeClock.h"
#include "kq/system_tools/SimpleTimer.h"

using kq::system_tools::SimpleTimer;

TEST(SimpleTimer, AccumulatesMicrosecondsBetweenUpdates)
{
    kq::test::FakeClock clock;
    SimpleTimer timer(clock);
    EXPECT_EQ(timer.total(), 0u);
    clock.now += 1500;
    timer.update();
    clock.now += 2000;
    timer.update();
    EXPECT_EQ(timer.total(), 3500u);
    // previous_total is the total before the last update, 1500, so the interval is 3500 - 1500 =
    // 2000.
    EXPECT_EQ(timer.previous_total(), 1500u);
    EXPECT_EQ(timer.last_interval(), 2000u);
}

TEST(SimpleTimer, RestartSkipsTheTimeBeforeItAndKeepsTotals)
{
    kq::test::FakeClock clock;
    SimpleTimer timer(clock);
    clock.now += 1000;
    timer.update();
    clock.now += 50000;
    // The 50000 microseconds before restart are skipped, so the total is 1000 + 250 = 1250.
    timer.restart();
    clock.now += 250;
    timer.update();
    EXPECT_EQ(timer.total(), 1250u);
    EXPECT_EQ(timer.last_interval(), 250u);
}

TEST(SimpleTimer, LongRunsDoNotOverflow)
{
    kq::test::FakeClock clock;
    clock.now = 0;
    SimpleTimer timer(clock);
    // Five hours is 18,000,000,000 microseconds, beyond the 32-bit range.
    const int64_t five_hours = 5LL * 3600 * 1000000;
    clock.now += five_hours;
    timer.update();
    EXPECT_EQ(timer.total(), static_cast<uint64_t>(five_hours));
    // Far into a long session, intervals are still exact.
    clock.now += 16000;
    timer.update();
    EXPECT_EQ(timer.last_interval(), 16000u);
}
