#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kq::soak {

// What a soak run does, as its command line says (see usage).
struct SoakOptions
{
    uint32_t seed = 1;
    double seconds = 600.0;
    double warm_up_seconds = 60.0;
    double sample_seconds = 10.0;
    // How often the run goes back to the main menu to sample it at rest.
    double home_seconds = 60.0;
    // Jobs on a real thread, as the program runs them.
    bool threaded_jobs = true;
    // One game from start to end: a game that quits fails the run.
    bool single_game = false;
    // Rounds of the fixed route after the random play, and how much the
    // heap may grow a round, on average, past the route's base round.
    uint32_t route_rounds = 16;
    uint64_t route_growth_bytes_per_round = 8 * 1024;
    // Kept by each round of the route on purpose, to see the verdict fail:
    // small heap blocks, and one block of the device's pixel memory.
    uint64_t leak_heap_bytes_per_round = 0;
    uint64_t leak_pixel_bytes_per_round = 0;

    static std::string usage();

    // The options of a command line (the program's name left out); none when it is not understood.
    static std::optional<SoakOptions> parse(const std::vector<std::string>& arguments);
};

} // namespace kq::soak
