/*
 * Checks that SoakOptions::parse either turns a command line into a full set of options or refuses
 * it. The defaults are run through RouteVerdict twice: once on a measured clean heap and once on
 * the same heap leaking 16 KiB a round. A change to the defaults that lets a leak pass, or fails a
 * clean route, shows up here. Each accepted line is then compared field by field with the defaults
 * edited by hand, and each malformed or unrunnable line must yield no options.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "RouteVerdict.h"
#include "SoakOptions.h"

namespace {

using kq::soak::RouteVerdict;
using kq::soak::SoakOptions;
using Arguments = std::vector<std::string>;

constexpr uint64_t kibibyte = 1024;

// A clean route as measured, 40 rounds, in KiB.
const std::vector<uint64_t> measured_kib = {
    40668, 40716, 40721, 40726, 40731, 40734, 40738, 40739, 40742, 40742, 40742, 40741, 40742, 40742,
    40743, 40744, 40744, 40745, 40744, 40744, 40744, 40745, 40744, 40744, 40744, 40744, 40744, 40745,
    40744, 40745, 40746, 40746, 40746, 40747, 40747, 40747, 40747, 40747, 40747, 40748};

// The clean heap of that many rounds with so many bytes kept in each.
std::vector<uint64_t> route_heap(uint32_t rounds, uint64_t leak_per_round)
{
    std::vector<uint64_t> heap;
    // The heap also stops at the 40 measured rounds. A route of more rounds would get fewer
    // samples than it has rounds, which RouteVerdict fails as a route that stopped short.
    for (uint32_t i = 0; i < rounds && i < measured_kib.size(); ++i) {
        // The leak accumulates: round i carries (i + 1) times it, so at 16 KiB a round the third
        // sample holds 48 KiB extra. Growth over the judged rounds therefore rises by the leak
        // times their count.
        heap.push_back(measured_kib[i] * kibibyte + leak_per_round * (i + 1));
    }
    return heap;
}

} // namespace

// What the command line leaves as it is: a route judged in rounds past its
// base, which lets a clean route through and 16 KiB a round not, with room
// both ways (at least half the limit under it, and over it).
TEST(SoakOptions, TheDefaultsJudgeARouteThatKeeps16KiBARound)
{
    const std::optional<SoakOptions> options = SoakOptions::parse({});
    ASSERT_TRUE(options);
    EXPECT_GT(options->route_rounds, RouteVerdict::base_round);
    EXPECT_LE(options->route_growth_bytes_per_round, 8 * kibibyte);
    EXPECT_EQ(options->leak_heap_bytes_per_round, 0u);
    EXPECT_EQ(options->leak_pixel_bytes_per_round, 0u);
    EXPECT_TRUE(options->threaded_jobs);
    EXPECT_FALSE(options->single_game);

    RouteVerdict clean(options->route_rounds, options->route_growth_bytes_per_round);
    EXPECT_TRUE(clean.judge(route_heap(options->route_rounds, 0), "")) << clean.m_reason;
    // This is the room below the limit: a clean route may use at most half of it.
    EXPECT_LE(clean.m_growth_bytes * 2, int64_t(clean.m_limit_bytes));

    RouteVerdict leaking(options->route_rounds, options->route_growth_bytes_per_round);
    EXPECT_FALSE(leaking.judge(route_heap(options->route_rounds, 16 * kibibyte), ""));
    // This is the room above the limit: the leak must push growth to at least one and a half times
    // the limit. With the limit at 8 KiB a round or less, 16 KiB a round alone adds at least twice
    // the limit.
    EXPECT_GE(leaking.m_growth_bytes * 2, int64_t(leaking.m_limit_bytes) * 3);
}

// Each option lands in its own field, in its unit (the sizes in KiB); the
// rest stay at their defaults.
TEST(SoakOptions, EachOptionSetsItsField)
{
    const std::optional<SoakOptions> parsed_defaults = SoakOptions::parse({});
    ASSERT_TRUE(parsed_defaults);
    const SoakOptions defaults = *parsed_defaults;
    const struct
    {
        Arguments arguments;
        SoakOptions expected;
    } cases[] = {
        {{"--seconds", "90", "--warm-up", "30"},
         [&] {
             SoakOptions o = defaults;
             o.seconds = 90.0;
             o.warm_up_seconds = 30.0;
             return o;
         }()},
        {{"--seed", "7", "--sample", "5", "--home", "4"},
         [&] {
             SoakOptions o = defaults;
             o.seed = 7;
             o.sample_seconds = 5.0;
             o.home_seconds = 4.0;
             return o;
         }()},
        {{"--sample", "0"}, defaults},
        {{"--inline-jobs", "--single-game"},
         [&] {
             SoakOptions o = defaults;
             o.threaded_jobs = false;
             o.single_game = true;
             return o;
         }()},
        {{"--rounds", "20", "--route-growth", "4"},
         [&] {
             SoakOptions o = defaults;
             o.route_rounds = 20;
             o.route_growth_bytes_per_round = 4 * kibibyte;
             return o;
         }()},
        {{"--route-growth", "0.5"},
         [&] {
             SoakOptions o = defaults;
             // Fractions of a KiB are accepted: 0.5 KiB becomes 512 bytes.
             o.route_growth_bytes_per_round = 512;
             return o;
         }()},
        {{"--leak-per-round", "16", "--leak-pixels-per-round", "2048"},
         [&] {
             SoakOptions o = defaults;
             o.leak_heap_bytes_per_round = 16 * kibibyte;
             // The pixel leak is given in KiB as well, so 2048 means 2 MiB a round.
             o.leak_pixel_bytes_per_round = 2048 * kibibyte;
             return o;
         }()},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& argument : c.arguments) {
            line += argument + " ";
        }
        SCOPED_TRACE(line);
        const std::optional<SoakOptions> parsed = SoakOptions::parse(c.arguments);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->seconds, c.expected.seconds);
        EXPECT_EQ(parsed->warm_up_seconds, c.expected.warm_up_seconds);
        EXPECT_EQ(parsed->seed, c.expected.seed);
        EXPECT_EQ(parsed->sample_seconds, c.expected.sample_seconds);
        EXPECT_EQ(parsed->home_seconds, c.expected.home_seconds);
        EXPECT_EQ(parsed->threaded_jobs, c.expected.threaded_jobs);
        EXPECT_EQ(parsed->single_game, c.expected.single_game);
        EXPECT_EQ(parsed->route_rounds, c.expected.route_rounds);
        EXPECT_EQ(parsed->route_growth_bytes_per_round, c.expected.route_growth_bytes_per_round);
        EXPECT_EQ(parsed->leak_heap_bytes_per_round, c.expected.leak_heap_bytes_per_round);
        EXPECT_EQ(parsed->leak_pixel_bytes_per_round, c.expected.leak_pixel_bytes_per_round);
    }
}

// A command line it does not understand, or one whose route would judge
// nothing, is refused rather than run in part.
TEST(SoakOptions, RefusesWhatItCannotRun)
{
    const std::string base = std::to_string(RouteVerdict::base_round);
    // Each line here is refused for one reason: an option with no value, a value that is not a
    // plain non-negative finite number, a round count too large, an unknown option, a warm-up as
    // long as the run, a run of 10 seconds under the default warm-up, or a route with no round
    // past its base.
    const Arguments refused[] = {
        {"--seconds"},
        {"--seconds", "ten"},
        {"--seconds", "10s"},
        {"--seconds", "-5"},
        {"--seconds", "nan"},
        {"--rounds", "5000000000"},
        {"--colour", "red"},
        {"--seconds", "30", "--warm-up", "30"},
        {"--seconds", "10"},
        {"--rounds", "0"},
        {"--rounds", base},
    };
    for (const Arguments& arguments : refused) {
        std::string line;
        for (const std::string& argument : arguments) {
            line += argument + " ";
        }
        SCOPED_TRACE(line);
        EXPECT_FALSE(SoakOptions::parse(arguments));
    }
    // One round past the base is the fewest accepted.
    EXPECT_TRUE(SoakOptions::parse({"--rounds", std::to_string(RouteVerdict::base_round + 1)}));
}
