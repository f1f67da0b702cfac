#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kq::soak {

// One fixed way through the game, taken round after round in one fresh game:
// from the main menu to the developer chapter's map, into a level of each
// kind and back to the map, and home again, where the heap is sampled at
// rest. The first round starts the game (the mode question), the rounds
// after it go on with it and take the very same way. What a round first
// opens stays cached for the whole game by design, so the second round is
// the base: from it to the last, what the heap holds at rest grew by about
// 20 KiB in all (a few bounded records filling up), where a level load
// that kept 256 KiB adds 1.8 MiB a round and spent loading records kept
// without bound some 85 KiB. Unlike the resident pages of random play,
// this does not hang on what the machine or the run happened to do.
class SoakRoute
{
public:
    // The levels the route opens, one of each kind.
    static const std::vector<std::string>& levels();
    // The round growth is counted from (1 is the first).
    static constexpr uint32_t base_round = 2;

    explicit SoakRoute(bool threaded_jobs);

    // Takes the route this many times; false with m_failure said when a round could not.
    bool run(uint32_t rounds);

    // Whether there is a round past the base to judge.
    bool is_judged() const { return m_heap_bytes.size() > base_round; }
    // The heap at rest after the last round against the base round; negative when it shrank.
    int64_t growth_bytes() const;

    // The heap at the main menu at rest after each round.
    std::vector<uint64_t> m_heap_bytes;
    std::string m_failure;

private:
    bool m_threaded_jobs;
};

} // namespace kq::soak
