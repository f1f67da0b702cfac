#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kq::graphics {
class DeviceTexture;
}

namespace kq::test_support {
class GameHarness;
}

namespace kq::soak {

// One fixed way through the game, taken round after round in one game, as
// a player goes: at the main menu the options, the help, the players (the
// same player chosen again) and the quit question (no), then a new relaxed
// game to the developer chapter's map, its journal, and in a level of each
// kind one move of play (a find, a piece placed, a picture joined, a DNA
// move) and a hint where the level has one, then back to the map and home,
// where the heap is sampled at rest. The same player chosen again reads the
// saved game back and the new game clears it, the levels are built from one
// seed and the main thread's random numbers start alike, so from the second
// round on (the first has no game to go on with) every round takes the very
// same way, which each round checks, and no level ends on it.
//
// What a round first opens stays cached for the whole game by design, so
// the heap at rest grows from the first round to the second (by about
// 37 KiB) and then holds: from the eighth round to the sixteenth it moved by
// -0.4 to +0.5 KiB in 40 clean runs (RouteVerdict judges from the eighth
// round, 8 KiB a round at the most). Over those eight rounds a level's
// picture kept each time the level closes (1600 x 700) added 35 MiB, a
// dialog that keeps 256 KiB each time it opens 2 MiB, 16 KiB kept per load
// of one level kind 131 KiB. Unlike the resident pages of random play, the
// heap does not hang on what the machine or the run happened to do.
class SoakRoute
{
public:
    // What a round keeps on purpose, to show the verdict sees it: small heap
    // blocks, and one block of the software device's own pixel memory.
    struct Leak
    {
        uint64_t heap_bytes = 0;
        uint64_t pixel_bytes = 0;
    };

    // The levels the route opens, one of each kind.
    static const std::vector<std::string>& levels();

    SoakRoute(bool threaded_jobs, Leak leak);
    ~SoakRoute();

    SoakRoute(const SoakRoute&) = delete;
    SoakRoute& operator=(const SoakRoute&) = delete;

    // Takes the route this many times; false with m_failure said when a round could not.
    bool run(uint32_t rounds);

    // The heap (with the device's pixel memory) at the main menu at rest after each round taken.
    std::vector<uint64_t> m_heap_bytes;
    std::string m_failure;

private:
    void keep_leak(test_support::GameHarness& game, std::vector<std::shared_ptr<graphics::DeviceTexture>>& pictures);

    bool m_threaded_jobs;
    Leak m_leak;
    std::vector<std::unique_ptr<char[]>> m_kept_blocks;
};

} // namespace kq::soak
