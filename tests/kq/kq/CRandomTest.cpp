/*
 * Checks the per-thread generator behind kq::csrand, kq::crand and kq::crand_state. A fixed seed
 * gives a fixed sequence and values stay within 0..crand_max. Each thread keeps its own state,
 * starting as if seeded with 1, and a saved state resumes the sequence where it was taken.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "kq/CRandom.h"

namespace {

// Advances the calling thread's generator n times and returns the values in order.
std::vector<int> draw(int n)
{
    std::vector<int> values;
    for (int i = 0; i < n; ++i) {
        values.push_back(kq::crand());
    }
    return values;
}

} // namespace

TEST(CRandom, SeedOneSequenceAndRange)
{
    kq::csrand(1);
    // The classic sequence of this generator seeded with 1.
    EXPECT_EQ(draw(5), (std::vector<int>{41, 18467, 6334, 26500, 19169}));
    kq::csrand(12345);
    for (int v : draw(10000)) {
        ASSERT_GE(v, 0);
        ASSERT_LE(v, kq::crand_max);
    }
}

TEST(CRandom, NewThreadStartsAsIfSeededWithOne)
{
    kq::csrand(1);
    const std::vector<int> expected = draw(20);
    kq::csrand(777);
    std::vector<int> in_thread;
    // The new thread ignores the 777 seed set here, so equality shows that its state is separate
    // and starts from seed 1.
    std::thread([&] { in_thread = draw(20); }).join();
    EXPECT_EQ(in_thread, expected);
}

TEST(CRandom, ThreadsDoNotDisturbEachOther)
{
    kq::csrand(99);
    const std::vector<int> expected = draw(1000);
    kq::csrand(99);
    std::vector<int> mine;
    // This thread advances only its own state; a shared state would make mine differ from
    // expected.
    std::thread other([] {
        for (int i = 0; i < 100000; ++i) {
            kq::crand();
        }
    });
    mine = draw(1000);
    other.join();
    EXPECT_EQ(mine, expected);
}

TEST(CRandom, TheSavedStateContinuesTheSequence)
{
    kq::csrand(4242);
    draw(7);
    const uint32_t saved = kq::crand_state();
    const std::vector<int> expected = draw(10);
    kq::csrand(1);
    draw(3);
    // The saved state was taken after seven draws, so the next ten values equal the eighth to
    // seventeenth after seed 4242.
    kq::csrand(saved);
    EXPECT_EQ(draw(10), expected);
}
