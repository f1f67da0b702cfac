#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kq::soak {

// The soak's verdict on its route: a route that did not go all its rounds,
// or that has no round past its base to judge, fails; so does a heap at
// rest that grew from the base round to the last by more than the limit
// lets through a judged round, on average. A heap that shrank passes.
//
//     RouteVerdict verdict(16, 8 * 1024);
//     if (!verdict.judge(route.m_heap_bytes, route.m_failure)) { say(verdict.m_reason); }
class RouteVerdict
{
public:
    // The round growth is counted from (1 is the first): what the first
    // rounds open stays cached for the whole game by design.
    static constexpr uint32_t base_round = 8;

    // A route of that many rounds, and how much its heap may grow a round past the base.
    RouteVerdict(uint32_t rounds, uint64_t limit_bytes_per_round);

    // The heap at rest after each round the route took, and what stopped it
    // (empty when nothing did). True when the route passes; else m_reason says why.
    bool judge(const std::vector<uint64_t>& heap_bytes, const std::string& failure);

    // Whether there was a growth to judge, and that growth (negative when the heap shrank).
    bool m_judged = false;
    int64_t m_growth_bytes = 0;
    // What the growth may be, over the rounds judged.
    uint64_t m_limit_bytes = 0;
    std::string m_reason;

private:
    uint32_t m_rounds;
    uint64_t m_limit_bytes_per_round;
};

} // namespace kq::soak
