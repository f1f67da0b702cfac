/*
 * Judges a soak route from its heap readings at rest, one for each round. judge fills the public
 * growth figures first. It then fails on a reported failure, on a short route and on a route with
 * no judged round, in that order, before it compares the growth with the limit, and it states the
 * cause in m_reason.
 */
#include "RouteVerdict.h"

#include <cstdio>

namespace kq::soak {

namespace {

std::string kib(int64_t bytes)
{
    char text[32];
    // For example, 1536 bytes print as "1.5 KiB".
    std::snprintf(text, sizeof(text), "%.1f KiB", double(bytes) / 1024.0);
    return text;
}

} // namespace

RouteVerdict::RouteVerdict(uint32_t rounds, uint64_t limit_bytes_per_round)
    : m_rounds(rounds)
    , m_limit_bytes_per_round(limit_bytes_per_round)
{
}

bool RouteVerdict::judge(const std::vector<uint64_t>& heap_bytes, const std::string& failure)
{
    m_judged = heap_bytes.size() > base_round;
    if (m_judged) {
        // With 16 readings, the growth is reading 16 minus reading 8, which sits at index
        // base_round - 1, and the limit is 8 rounds' worth.
        m_growth_bytes = int64_t(heap_bytes.back()) - int64_t(heap_bytes[base_round - 1]);
        m_limit_bytes = m_limit_bytes_per_round * (heap_bytes.size() - base_round);
    }
    // The growth figures are already set here, so a failed route that went past its base still
    // reports them.
    if (!failure.empty()) {
        m_reason = "the route: " + failure;
        return false;
    }
    if (heap_bytes.size() < m_rounds) {
        m_reason = "the route stopped after " + std::to_string(heap_bytes.size()) + " of its " +
                   std::to_string(m_rounds) + " rounds";
        return false;
    }
    if (!m_judged) {
        m_reason = "the route was not judged: it took " + std::to_string(heap_bytes.size()) +
                   " rounds, none past its base round " + std::to_string(base_round);
        return false;
    }
    // A heap that shrank gives a negative growth, which is never over the limit.
    if (m_growth_bytes > int64_t(m_limit_bytes)) {
        m_reason = "the heap at the main menu at rest grew by " + kib(m_growth_bytes) + " from the route's round " +
                   std::to_string(base_round) + " to its round " + std::to_string(heap_bytes.size()) +
                   ", more than the limit of " + kib(int64_t(m_limit_bytes)) + " (" +
                   kib(int64_t(m_limit_bytes_per_round)) + " a round)";
        return false;
    }
    return true;
}

} // namespace kq::soak
