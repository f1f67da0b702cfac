#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "RouteVerdict.h"

namespace {

using kq::soak::RouteVerdict;
using Series = std::vector<uint64_t>;

constexpr uint64_t kib = 1024;
constexpr uint32_t base = RouteVerdict::base_round;

// A clean route as measured, in KiB: the climb of the first rounds (what they
// first open stays cached), then next to nothing.
const Series clean_kib = {40696, 40746, 40749, 40753, 40760, 40764, 40769, 40769,
                          40770, 40770, 40770, 40771, 40771, 40771, 40773, 40773};

Series in_bytes(const Series& kib_values)
{
    Series bytes;
    for (const uint64_t value : kib_values) {
        bytes.push_back(value * kib);
    }
    return bytes;
}

// The clean series with so many bytes more kept in each round.
Series with_leak(uint64_t bytes_per_round)
{
    Series series = in_bytes(clean_kib);
    for (size_t i = 0; i < series.size(); ++i) {
        series[i] += bytes_per_round * (i + 1);
    }
    return series;
}

} // namespace

// Made-up heaps of sixteen rounds against 8 KiB a round: what grows from the
// base round to the last is judged, over the rounds past the base; the
// climb before the base is not; a heap that shrank passes.
TEST(RouteVerdict, JudgesTheGrowthFromTheBaseRoundToTheLast)
{
    ASSERT_EQ(clean_kib.size(), 16u);
    const uint64_t judged_rounds = 16 - base;
    const Series clean = in_bytes(clean_kib);
    Series shrinking = clean;
    shrinking.back() = shrinking[base - 1] - 300 * kib;
    Series early_climb = clean;
    for (size_t i = 0; i < base - 1; ++i) {
        early_climb[i] -= 5000 * kib;
    }
    Series at_limit = clean;
    at_limit.back() = at_limit[base - 1] + 8 * kib * judged_rounds;
    Series past_limit = at_limit;
    past_limit.back() += 1;
    const struct
    {
        const char* name;
        Series heap;
        bool passes;
        int64_t growth;
    } cases[] = {
        {"clean", clean, true, int64_t(clean.back() - clean[base - 1])},
        {"4 KiB a round", with_leak(4 * kib), true, int64_t(clean.back() - clean[base - 1] + 4 * kib * judged_rounds)},
        {"16 KiB a round", with_leak(16 * kib), false,
         int64_t(clean.back() - clean[base - 1] + 16 * kib * judged_rounds)},
        {"2.5 MiB a round", with_leak(2560 * kib), false,
         int64_t(clean.back() - clean[base - 1] + 2560 * kib * judged_rounds)},
        {"shrinking", shrinking, true, -300 * int64_t(kib)},
        {"a climb before the base", early_climb, true, int64_t(clean.back() - clean[base - 1])},
        {"at the limit", at_limit, true, int64_t(8 * kib * judged_rounds)},
        {"a byte past the limit", past_limit, false, int64_t(8 * kib * judged_rounds + 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RouteVerdict verdict(16, 8 * kib);
        EXPECT_EQ(verdict.judge(c.heap, ""), c.passes);
        EXPECT_TRUE(verdict.m_judged);
        EXPECT_EQ(verdict.m_growth_bytes, c.growth);
        EXPECT_EQ(verdict.m_limit_bytes, 8 * kib * judged_rounds);
        if (c.passes) {
            EXPECT_EQ(verdict.m_reason, "");
        } else {
            EXPECT_NE(verdict.m_reason.find("grew by"), std::string::npos) << verdict.m_reason;
            EXPECT_NE(verdict.m_reason.find("from the route's round " + std::to_string(base) + " to its round 16"),
                      std::string::npos)
                << verdict.m_reason;
        }
    }
}

// A route that broke, stopped short without a word or has no round past its
// base fails, however flat its heap: nothing was judged, or not all of it.
TEST(RouteVerdict, ARouteNotTakenOrNotJudgedFails)
{
    const Series clean = in_bytes(clean_kib);
    const Series short_of_two(clean.begin(), clean.end() - 2);
    const Series up_to_base(clean.begin(), clean.begin() + base);
    const struct
    {
        const char* name;
        uint32_t rounds;
        Series heap;
        std::string failure;
        const char* reason;
        bool judged;
    } cases[] = {
        {"broke in its last round", 16, short_of_two, "round 15: level_dna did not open from its slot",
         "the route: round 15: level_dna did not open from its slot", true},
        {"broke after its last sample", 16, clean, "the harness reported: a click found nothing",
         "the route: the harness reported: a click found nothing", true},
        {"stopped short", 16, short_of_two, "", "the route stopped after 14 of its 16 rounds", true},
        {"no samples", 16, {}, "", "the route stopped after 0 of its 16 rounds", false},
        {"two rounds", 2, {clean[0], clean[1]}, "", "the route was not judged", false},
        {"rounds up to the base", base, up_to_base, "", "the route was not judged", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RouteVerdict verdict(c.rounds, 8 * kib);
        EXPECT_FALSE(verdict.judge(c.heap, c.failure));
        EXPECT_EQ(verdict.m_reason.rfind(c.reason, 0), 0u) << verdict.m_reason;
        EXPECT_EQ(verdict.m_judged, c.judged);
    }
}
