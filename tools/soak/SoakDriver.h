#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace kq::test_support {
class GameHarness;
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
// The resident memory is sampled every so often on the machine's clock.
// What a screen holds differs (a level's segment is tens of MiB), so growth
// is judged where nothing but the menu should be loaded: at intervals the
// run makes its way home (the level's map button, the map's main-menu
// button) and samples the main menu at rest, freed memory handed back (the
// program maps large blocks on their own, so a freed level goes back to the
// system). There only the menu and the game screen may be on the stack. The
// time after the warm-up is cut in quarters: the lowest rest sample of the
// first quarter is the base, the lowest of the last one is judged against
// it (one sample can stand several MiB high with what the game has just
// touched; growth is the floor rising). The run fails when that grows by
// more than the limit, when screens are left on the stack, on an exception,
// or on a failure the harness reports outside a player's move. Restarts
// start from the saves in a fresh game, so they bring the rest sample down,
// never up: a single game (no restarts; the close button and the ways out
// never taken) judges growth inside one game.
class SoakDriver
{
public:
    struct Options
    {
        uint32_t seed = 1;
        double seconds = 600.0;
        double warm_up_seconds = 60.0;
        double sample_seconds = 10.0;
        // How often the run goes back to the main menu to sample it at rest.
        double home_seconds = 60.0;
        // The growth allowed over the resident memory at the warm-up's end.
        double growth_limit = 0.10;
        // Jobs on a real thread, as the program runs them.
        bool threaded_jobs = true;
        // One game from start to end: a game that quits fails the run.
        bool single_game = false;
    };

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
    // Growth from the first quarter after the warm-up to the last; false when it exceeds the limit.
    bool judge_growth();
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
