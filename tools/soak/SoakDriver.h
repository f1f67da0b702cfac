#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "SoakOptions.h"

namespace kq::test_support {
class GameHarness;
}

namespace testing {
class TestPartResultArray;
}

namespace kq::soak {

// Plays the whole game headless for a bounded time with seeded random input:
// clicks (most of them on a control the top screen would take them with,
// the rest anywhere), drags, command keys, typed letters, focus lost and
// back, the window's close button, waits, and now and then a move of the
// level kind's own player so that levels end and what follows them shows.
// The developer chapter opens every level from its map. A game that quits
// is started again over the saves it left.
//
// The resident memory is sampled every so often on the machine's clock,
// and at intervals the run makes its way home (the level's map button, the
// map's main-menu button) to sample the main menu at rest, where only the
// menu and the game screen may be on the stack: screens left there fail the
// run. What the resident pages at rest do is reported, not judged: one
// sample swings by several MiB with what the game has just touched, and a
// game's floor rises in steps as it first opens resources that stay cached.
// Leaks are judged afterwards, on a fixed route taken in rounds in a fresh
// game (SoakRoute). The run also fails on an exception, or on a failure the
// harness reports outside a player's move. A game that quits is started
// again from its saves; a single game (no restarts; the close button and
// the ways out never taken) shows what one game's memory does.
class SoakDriver
{
public:
    using Options = SoakOptions;

    struct Sample
    {
        double seconds = 0.0;
        uint64_t resident_bytes = 0;
        // What the program holds allocated on the heap: growth here and not
        // in the resident memory is the allocator's, not the game's.
        uint64_t heap_bytes = 0;
        std::string top;
    };

    explicit SoakDriver(Options options);
    ~SoakDriver();

    SoakDriver(const SoakDriver&) = delete;
    SoakDriver& operator=(const SoakDriver&) = delete;

    // Plays for the options' time; false with m_failure said when the run fails.
    bool run();

    // Told of each memory sample as it is taken.
    std::function<void(const Sample&)> m_on_sample;

    std::string m_failure;
    std::vector<Sample> m_samples;
    // The heap at the main menu at rest after each round of the route, and
    // its growth from the base round to the last, when there was one to judge.
    std::vector<uint64_t> m_route_heap_bytes;
    bool m_route_judged = false;
    int64_t m_route_growth_bytes = 0;
    // The main menu at rest, each time the run came home.
    std::vector<Sample> m_home_samples;
    // The lowest of those in the first quarter after the warm-up, and in the last; 0 when a quarter has none.
    uint64_t m_warm_up_bytes = 0;
    uint64_t m_rest_bytes = 0;
    // Times the way home was not found within its limit (the run then goes on).
    uint32_t m_home_missed = 0;
    // The screens seen on top after an event, and after how many events each.
    std::map<std::string, uint64_t> m_screens;
    // Events sent, by kind.
    std::map<std::string, uint64_t> m_events;
    // Failures the players reported in their moves (the game moved on under them): not the game's.
    uint64_t m_player_misses = 0;
    uint32_t m_starts = 0;
    // The longest event (a few frames) on the machine's clock, in seconds, and the screen it began on.
    double m_longest_event_seconds = 0.0;
    std::string m_longest_event_top;
    // The game's own time, in seconds.
    double m_game_seconds = 0.0;

private:
    bool check_at_rest(double now);
    // The resident memory at rest from the first quarter after the warm-up to the last.
    void measure_rest_growth();
    // The fixed route in a fresh game, and the verdict on it: false when it
    // broke, was not judged or its heap grew past the limit.
    bool take_route(const testing::TestPartResultArray& failures, size_t reported);
    bool start_game();
    bool restart_game();
    void act();
    // One move on the way to the main menu; true once it is there at rest.
    bool go_home();
    void click_somewhere();
    // Whether a click there would take a way out of the game (a single game never takes one).
    bool would_leave(int32_t x, int32_t y) const;
    bool click_control();
    void player_move();
    void wait(double seconds);
    void step(double seconds = 0.02);
    void note(const std::string& event) { ++m_events[event]; }
    std::string top() const;
    int32_t uniform(int32_t low, int32_t high);
    bool chance(double probability);
    Sample sample(double seconds, const std::string& note = "");

    Options m_options;
    std::mt19937 m_random;
    std::unique_ptr<test_support::GameHarness> m_game;
    std::vector<std::pair<std::string, std::string>> m_saves;
};

} // namespace kq::soak
