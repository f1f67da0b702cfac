/*
 * Plays a headless game with seeded random input for a fixed wall-clock time and samples resident
 * memory on a schedule. On each pass, run takes the pending sounds and samples if one is due. It
 * then either steers home (go_home, then check_at_rest) or sends one event: a random act, or about
 * one time in twenty-five a move by the level kind's player. Top screens and event kinds are
 * tallied along the way. A game that quits is restarted over the saves left in its user folder,
 * unless the run is a single game. When time is up, the game is shut down, rest growth is read
 * from the home samples, and take_route's heap verdict decides the run.
 */
#include "SoakDriver.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest-spi.h>
#include <malloc.h>
#include <gtest/gtest.h>

#include "support/ResidentMemory.h"
#include "RouteVerdict.h"
#include "SoakRoute.h"
#include "ho_game/flow/ScreensManager.h"
#include "ho_game/flow/ThreadJobRunner.h"
#include "ho_game/levels/BaseDNALevelScreen.h"
#include "ho_game/levels/BaseDifferencesLevelScreen.h"
#include "ho_game/levels/BaseHOLevelScreen.h"
#include "ho_game_application/WindowApplication.h"
#include "kq/Exception.h"
#include "kq/base_game/BaseScreenControl.h"
#include "kq/user_interface/BaseControl.h"
#include "kq/user_interface/UserInterfaceContext.h"
#include "kq/user_interface/UserInterfaceMessage.h"
#include "kq/user_interface_pc/Window.h"
#include "support/ControlLookup.h"
#include "support/DNAPlayer.h"
#include "support/DifferencesPlayer.h"
#include "support/GameHarness.h"
#include "support/HOPlayer.h"
#include "support/MiniGamePlayer.h"
#include "support/PhotosPlayer.h"

namespace kq::soak {

namespace {

using Clock = std::chrono::steady_clock;
using test_support::GameHarness;
using user_interface::BaseControl;
namespace ui = user_interface;

// The window size bounds every random coordinate, and click_control uses it to drop controls whose
// centre lies outside the window.
constexpr int32_t window_width = 1024;
constexpr int32_t window_height = 768;
// The way home may pass dialogs and cutscenes the random input ends.
constexpr double home_limit_seconds = 60.0;
// Tries at a control a click would reach before clicking anywhere instead.
constexpr int candidate_tries = 24;

// A random key press draws uniformly from these keys; act picks an index with uniform(0, count -
// 1).
const int32_t command_keys[] = {ui::uim_escape, ui::uim_return, ui::uim_tab, ui::uim_shift_tab, ui::uim_left,
                                ui::uim_right,  ui::uim_up,     ui::uim_down, ui::uim_backspace};

// The steady clock never goes backward, so the elapsed seconds only grow across the run.
double seconds_since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The splash is turned off and the developer's universal chapter is turned on for every game the
// driver starts.
GameHarness::Settings soak_settings()
{
    GameHarness::Settings settings;
    settings.options = {{"config", "game.need_splash", "false"}, {"developer", "game.universal_chapter", "true"}};
    return settings;
}

// Every control below the screen that is shown and enabled, its parents too.
void collect_controls(const std::shared_ptr<BaseControl>& control, std::vector<std::shared_ptr<BaseControl>>& found)
{
    // A hidden or disabled control is pruned with its whole subtree. A zero-size control is not
    // collected, but it is still descended into, because its children may have a size.
    for (const auto& child : control->children()) {
        if (child && child->m_visible && child->m_enabled) {
            if (child->m_width > 0.0f && child->m_height > 0.0f) {
                found.push_back(child);
            }
            collect_controls(child, found);
        }
    }
}

// The lowest sample taken within [from, to); 0 when there is none.
uint64_t lowest_within(const std::vector<SoakDriver::Sample>& samples, double from, double to)
{
    // Here 0 means that nothing has been found yet: the first sample in range replaces it, and
    // after that only smaller ones do. For example, samples of 300 MiB at 70 s and 280 MiB at 90 s
    // in [60, 195) give 280 MiB.
    uint64_t lowest = 0;
    for (const SoakDriver::Sample& sample : samples) {
        if (sample.seconds >= from && sample.seconds < to && (lowest == 0 || sample.resident_bytes < lowest)) {
            lowest = sample.resident_bytes;
        }
    }
    return lowest;
}

// The test is a substring match, so any name containing "quit" or "exit" counts, such as
// "quit_game -n". A name containing "yes" counts only on the Yes No Cancel Dialog.
bool leads_out(const BaseControl& control, const std::string& screen)
{
    const std::string& name = control.m_name;
    return name.find("quit") != std::string::npos || name.find("exit") != std::string::npos ||
           // The quit question's answer.
           (screen == "Yes No Cancel Dialog" && name.find("yes") != std::string::npos);
}

// Joins the messages of the results from index from onward, one per line. A from at or past the
// end gives an empty string.
std::string failures_text(const testing::TestPartResultArray& results, size_t from)
{
    std::string text;
    for (int i = int(from); i < results.size(); ++i) {
        text += std::string(results.GetTestPartResult(i).message()) + "\n";
    }
    return text;
}

} // namespace

SoakDriver::SoakDriver(Options options)
    : m_options(options)
    , m_random(options.seed)
{
}

SoakDriver::~SoakDriver() = default;

bool SoakDriver::run()
{
    // The harness reports what goes wrong as test failures: here they are collected.
    testing::TestPartResultArray failures;
    // Intercepting all threads also catches failures raised on the job runner's thread. The
    // reporter lives until run returns, so it also covers take_route.
    testing::ScopedFakeTestPartResultReporter reporter(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &failures);
    // Counts the failures already accounted for: any failure past this count is new and ends the
    // run.
    size_t reported = 0;
    const Clock::time_point started = Clock::now();
    // Sampling starts at once. Later samples are due at fixed steps from 0, not from when the last
    // one was taken, so a run that falls behind samples on every pass until it catches up.
    double next_sample = 0.0;
    // The first trip home begins when the warm-up ends.
    double next_home = m_options.warm_up_seconds;
    bool going_home = false;
    double home_started = 0.0;
    try {
        if (!start_game()) {
            m_failure = "the game did not start: " + failures_text(failures, 0);
            return false;
        }
        while (true) {
            m_game->take_sounds();
            const double now = seconds_since(started);
            if (now >= next_sample) {
                m_samples.push_back(sample(now));
                next_sample += m_options.sample_seconds;
            }
            // The end check comes after sampling, so a sample is still taken on the pass that
            // reaches the end time.
            if (now >= m_options.seconds) {
                break;
            }
            if (!going_home && now >= next_home) {
                going_home = true;
                home_started = now;
            }
            // The trip is made only while the game runs. If the game quit on the way, the restart
            // below runs with going_home still set, so the new game resumes the trip.
            if (going_home && m_game->application().is_running()) {
                // Once the menu is at rest, the next trip is timed from now, and a stack with
                // leftovers ends the run.
                if (go_home()) {
                    going_home = false;
                    next_home = now + m_options.home_seconds;
                    if (!check_at_rest(now)) {
                        return false;
                    }
                    continue;
                }
                // A trip longer than the limit is counted and dropped, and the random play goes
                // on.
                if (now - home_started > home_limit_seconds) {
                    ++m_home_missed;
                    going_home = false;
                    next_home = now + m_options.home_seconds;
                }
                // Unlike a player's move, a failure on the way home is never counted as a miss.
                if (size_t(failures.size()) > reported) {
                    m_failure = "the harness reported on the way home: " + failures_text(failures, reported);
                    return false;
                }
                // The top screen is tallied on the way home as well as after random events.
                ++m_screens[top()];
                continue;
            }
            if (!m_game->application().is_running()) {
                note("game quit");
                if (m_options.single_game) {
                    m_failure = "the game quit in a single-game run";
                    return false;
                }
                if (!restart_game()) {
                    m_failure = "the game did not start again: " + failures_text(failures, reported);
                    return false;
                }
            }
            const std::string before = top();
            const Clock::time_point action_started = Clock::now();
            // Failures raised during the move become player misses. Moving reported past them
            // keeps the check below from failing the run over them.
            if (chance(0.04)) {
                const size_t from = size_t(failures.size());
                player_move();
                // A move cut short by the game moving on (a random click before it) is the player's miss.
                m_player_misses += size_t(failures.size()) - from;
                reported = size_t(failures.size());
            } else {
                act();
            }
            // Each event is timed on the wall clock around the whole action, and the longest one
            // is kept with the screen it began on.
            const double took = seconds_since(action_started);
            if (took > m_longest_event_seconds) {
                m_longest_event_seconds = took;
                m_longest_event_top = before;
            }
            ++m_screens[top()];
            if (size_t(failures.size()) > reported) {
                m_failure = "the harness reported on \"" + before + "\": " + failures_text(failures, reported);
                return false;
            }
        }
        // The game's time is added before shutdown, as restart_game does, so m_game_seconds covers
        // every game started.
        m_game_seconds += m_game->elapsed_milliseconds() / 1000.0;
        m_game->shutdown();
        m_game.reset();
        // The rest figures are read only after the random game is gone. The route then runs in a
        // fresh game of its own.
        measure_rest_growth();
        if (!take_route(failures, reported)) {
            return false;
        }
    } catch (const Throwable& error) {
        // After the reset above, top() gives "(no game)", so an exception thrown from the route is
        // reported on that name.
        m_failure = "exception on \"" + top() + "\": " + error.message().format();
        return false;
    } catch (const std::exception& error) {
        m_failure = "exception on \"" + top() + "\": " + error.what();
        return false;
    }
    return true;
}

// At the main menu at rest: only it over the game screen, and memory within the limit.
bool SoakDriver::check_at_rest(double now)
{
    // What the allocator keeps of freed memory is not the game's.
    malloc_trim(0);
    // The note records the start count, so rest samples from different games can be told apart.
    m_home_samples.push_back(sample(now, " at rest, start " + std::to_string(m_starts)));
    // The stack lists the top screen first. Only Main Menu over game screen, exactly in that
    // order, passes; anything else fails with every name listed.
    const std::vector<std::string> stack = m_game->screens();
    if (stack != std::vector<std::string>{"Main Menu", "game screen"}) {
        m_failure = "at the main menu at rest, screens were left on the stack:";
        for (const std::string& name : stack) {
            m_failure += " \"" + name + "\"";
        }
        return false;
    }
    return true;
}

// One rest sample swings by several MiB with what the game instance has
// touched, and a single game's floor rises in steps as it first opens the
// resources that then stay cached: a figure to read, never a verdict.
void SoakDriver::measure_rest_growth()
{
    // With 600 s and a 60 s warm-up, a quarter is 135 s, so the warm-up window is [60, 195) and
    // the rest window is [465, 601).
    const double quarter = (m_options.seconds - m_options.warm_up_seconds) / 4.0;
    m_warm_up_bytes = lowest_within(m_home_samples, m_options.warm_up_seconds, m_options.warm_up_seconds + quarter);
    m_rest_bytes = lowest_within(m_home_samples, m_options.seconds - quarter, m_options.seconds + 1.0);
    // If either window holds no rest sample, both figures are zeroed, so a lone figure is never
    // reported.
    if (m_warm_up_bytes == 0 || m_rest_bytes == 0) {
        m_warm_up_bytes = m_rest_bytes = 0;
    }
}

bool SoakDriver::take_route(const testing::TestPartResultArray& failures, size_t reported)
{
    // The route gets its own game, the same job-runner choice, and the deliberate leak sizes.
    SoakRoute route(m_options.threaded_jobs,
                    {m_options.leak_heap_bytes_per_round, m_options.leak_pixel_bytes_per_round});
    route.run(m_options.route_rounds);
    m_route_heap_bytes = route.m_heap_bytes;
    std::string failure = route.m_failure;
    // The reporter is still installed, so harness failures raised during the route are appended to
    // the route's own failure text before the verdict sees it.
    if (size_t(failures.size()) > reported) {
        failure += (failure.empty() ? "" : "\n") + failures_text(failures, reported);
    }
    // The verdict's judged flag and growth are copied out for the report whether the route passes
    // or not. Its reason becomes m_failure only on a fail.
    RouteVerdict verdict(m_options.route_rounds, m_options.route_growth_bytes_per_round);
    const bool passed = verdict.judge(route.m_heap_bytes, failure);
    m_route_judged = verdict.m_judged;
    m_route_growth_bytes = verdict.m_growth_bytes;
    if (!passed) {
        m_failure = verdict.m_reason;
    }
    return passed;
}

bool SoakDriver::start_game()
{
    // Each start makes a new harness. Any previous one must already be shut down and reset, as
    // restart_game does.
    m_game = std::make_unique<GameHarness>();
    GameHarness::Settings settings = soak_settings();
    // The player is named only on the first start; later starts bring the saved players' list
    // instead.
    if (m_saves.empty()) {
        settings.player = L"Soak";
    }
    settings.user_files = m_saves;
    if (m_options.threaded_jobs) {
        settings.job_runner = std::make_shared<ho_game::ThreadJobRunner>();
    }
    // The start is counted before it is tried, so a start that fails still counts.
    ++m_starts;
    return m_game->start(std::move(settings));
}

// Over the players' list and profiles the last run left, as a returning player.
bool SoakDriver::restart_game()
{
    // The files are read while the old harness still exists, because its user_folder gives the
    // path. default.pm and every .profile file are kept whole, as bytes, under their file names.
    m_saves.clear();
    for (const auto& entry : std::filesystem::directory_iterator(m_game->user_folder())) {
        const std::string name = entry.path().filename().string();
        if (name == "default.pm" || entry.path().extension() == ".profile") {
            std::ifstream in(entry.path(), std::ios::binary);
            m_saves.emplace_back(name, std::string(std::istreambuf_iterator<char>(in), {}));
        }
    }
    // The old game is shut down only after its saves are copied; start_game then builds the new
    // one over them.
    m_game_seconds += m_game->elapsed_milliseconds() / 1000.0;
    m_game->shutdown();
    m_game.reset();
    return start_game();
}

void SoakDriver::act()
{
    // Input while a level loads mostly goes nowhere: some of it, then the load's own time.
    if (top() == "Loading Screen" && chance(0.8)) {
        note("wait");
        wait(0.1);
        return;
    }
    // Of 1000 rolls: 550 clicks, 100 drags, 100 keys, 40 typed words, 40 focus changes, 1 close
    // button, and 169 waits. In a single game, roll 830 also falls through to a wait.
    const int32_t roll = uniform(0, 999);
    if (roll < 550) {
        // Three clicks in four try a reachable control first; if none is found, the click goes
        // anywhere.
        if (chance(0.75) && click_control()) {
            return;
        }
        click_somewhere();
    } else if (roll < 650) {
        const int32_t from_x = uniform(0, window_width - 1);
        const int32_t from_y = uniform(0, window_height - 1);
        const int32_t to_x = uniform(0, window_width - 1);
        const int32_t to_y = uniform(0, window_height - 1);
        const int32_t steps = uniform(1, 8);
        // In a single game, a drag that would start or end on a way out becomes a wait instead.
        if (m_options.single_game && (would_leave(from_x, from_y) || would_leave(to_x, to_y))) {
            note("wait");
            wait(0.1);
            return;
        }
        note("drag");
        m_game->drag(from_x, from_y, to_x, to_y, steps);
    } else if (roll < 750) {
        note("key");
        m_game->key(command_keys[uniform(0, int32_t(std::size(command_keys)) - 1)]);
    } else if (roll < 790) {
        note("typed letters");
        std::wstring text;
        for (int32_t i = uniform(1, 6); i > 0; --i) {
            // Each word has 1 to 6 lowercase letters, a to z.
            text += wchar_t(L'a' + uniform(0, 25));
        }
        m_game->type(text);
    } else if (roll < 830) {
        note("focus lost and back");
        m_game->deactivate();
        // The window stays out of focus for 0.1 to 4.0 seconds.
        wait(uniform(1, 40) / 10.0);
        m_game->activate();
    } else if (roll < 831 && !m_options.single_game) {
        note("close button");
        m_game->close_window();
    } else {
        note("wait");
        // Waits last 0.1 to 3.0 seconds.
        wait(uniform(1, 30) / 10.0);
    }
}

bool SoakDriver::go_home()
{
    const std::string name = top();
    // Nothing is pressed during a screen change, since a click there could land on the screen that
    // is leaving or the one arriving.
    if (m_game->screens_manager().is_changing()) {
        note("home: wait");
        wait(0.1);
        return false;
    }
    if (name == "Main Menu") {
        // A click made before may still take the menu away in this step (Continue starting a load).
        m_game->step();
        // Home counts only if the menu is still on top after the step and no change has started.
        return top() == "Main Menu" && !m_game->screens_manager().is_changing();
    }
    // A button a person would press: the level's map button, then the map's main-menu button.
    for (const char* button : {"/map_menu -n", "/main_menu -n"}) {
        const std::shared_ptr<BaseControl> control = m_game->find(name + button);
        if (control && control->m_visible && control->m_enabled) {
            int32_t x = 0;
            int32_t y = 0;
            test_support::centre_of(*control, x, y);
            const BaseControl& root = *m_game->window().user_interface_context()->root();
            // The button is clicked only if is_within holds for the control a click at its centre
            // would reach. A dialog lying over the button is not clicked through.
            if (test_support::is_within(test_support::click_taker(root, x, y), control.get())) {
                note("home: button");
                m_game->click_at(x, y);
                // Arrival is confirmed on a later pass, when Main Menu is on top and settled.
                return false;
            }
        }
    }
    // Whatever is in the way (a dialog, a cutscene, a sub-screen) is left to the random input.
    act();
    return false;
}

void SoakDriver::click_somewhere()
{
    const int32_t x = uniform(0, window_width - 1);
    const int32_t y = uniform(0, window_height - 1);
    // A click anywhere can land on the quit question's answer as well.
    if (m_options.single_game && would_leave(x, y)) {
        note("wait");
        wait(0.1);
        return;
    }
    note("click anywhere");
    m_game->click_at(x, y);
}

bool SoakDriver::would_leave(int32_t x, int32_t y) const
{
    // With no screen on the stack, no click counts as leaving.
    const auto& screens = m_game->screens_manager().screens();
    if (screens.empty()) {
        return false;
    }
    const BaseControl& root = *m_game->window().user_interface_context()->root();
    const std::string& screen = screens.front().screen->m_name;
    // The walk goes from the control that would take the click up through its parents. Any of them
    // with a way-out name makes the click leave, judged against the top screen's name.
    for (const BaseControl* control = test_support::click_taker(root, x, y); control; control = control->parent()) {
        if (leads_out(*control, screen)) {
            return true;
        }
    }
    return false;
}

// A control of the top screen that a click at its centre would reach.
bool SoakDriver::click_control()
{
    const auto& screens = m_game->screens_manager().screens();
    if (screens.empty()) {
        return false;
    }
    std::vector<std::shared_ptr<BaseControl>> controls;
    collect_controls(screens.front().screen, controls);
    const BaseControl& root = *m_game->window().user_interface_context()->root();
    // The loop makes up to 24 random picks. Each rejected pick is removed so it is not drawn
    // again, and running out returns false so act clicks anywhere instead.
    for (int i = 0; i < candidate_tries && !controls.empty(); ++i) {
        const size_t index = size_t(uniform(0, int32_t(controls.size()) - 1));
        const std::shared_ptr<BaseControl> control = controls[index];
        // Mostly past the ways out, so the run gets into the chapters instead of starting over.
        if (leads_out(*control, screens.front().screen->m_name) && (m_options.single_game || chance(0.95))) {
            controls.erase(controls.begin() + std::ptrdiff_t(index));
            continue;
        }
        int32_t x = 0;
        int32_t y = 0;
        test_support::centre_of(*control, x, y);
        // The centre must lie inside the window, and a click there must reach this control;
        // otherwise the control is dropped.
        if (x >= 0 && y >= 0 && x < window_width && y < window_height &&
            test_support::is_within(test_support::click_taker(root, x, y), control.get())) {
            note("click on a control");
            m_game->click_at(x, y);
            return true;
        }
        controls.erase(controls.begin() + std::ptrdiff_t(index));
    }
    return false;
}

// What the level kind's player does next: a find, a piece placed, a game won.
void SoakDriver::player_move()
{
    const auto& screens = m_game->screens_manager().screens();
    // With no screen, or during a change, the move is only a 0.1 s wait.
    if (screens.empty() || m_game->screens_manager().is_changing()) {
        wait(0.1);
        return;
    }
    const std::shared_ptr<base_game::BaseScreenControl> screen = screens.front().screen;
    // The checks run in order and the first match plays, so the mini-game and photos checks come
    // before the level-kind casts. A screen of no known kind only waits.
    if (test_support::MiniGamePlayer::waits(screen)) {
        note("player: mini-game won");
        test_support::MiniGamePlayer::finish(*m_game, screen);
    } else if (test_support::PhotosPlayer::waits(screen)) {
        note("player: photos level ended");
        test_support::PhotosPlayer::finish(*m_game, screen);
    } else if (const auto dna = std::dynamic_pointer_cast<ho_game::BaseDNALevelScreen>(screen)) {
        note("player: DNA moves");
        test_support::DNAPlayer(*m_game, dna).play_for_win(6);
    } else if (std::dynamic_pointer_cast<ho_game::BaseDifferencesLevelScreen>(screen)) {
        note("player: difference placed");
        test_support::DifferencesPlayer(*m_game).place_pieces(1);
    } else if (std::dynamic_pointer_cast<ho_game::BaseHOLevelScreen>(screen)) {
        note("player: item found");
        test_support::HOPlayer player(*m_game);
        // When find_next finds nothing, check_next_ticket is tried instead.
        if (!player.find_next()) {
            player.check_next_ticket();
        }
    } else {
        wait(0.1);
    }
}

void SoakDriver::wait(double seconds)
{
    // The wait steps 0.05 s at a time until at least the given time has passed: 0.1 takes two
    // steps, 0.12 takes three.
    for (double t = 0.0; t < seconds; t += 0.05) {
        step(0.05);
    }
}

void SoakDriver::step(double seconds)
{
    // Unless a caller passes another value, each step is 0.02 s; wait passes 0.05.
    m_game->step(seconds);
}

std::string SoakDriver::top() const
{
    // These placeholder names also end up in m_screens, the longest-event screen, and failure
    // text.
    if (!m_game || !m_game->is_started()) {
        return "(no game)";
    }
    const std::vector<std::string> names = m_game->screens();
    return names.empty() ? "(no screen)" : names.front();
}

int32_t SoakDriver::uniform(int32_t low, int32_t high)
{
    // Both ends are inclusive. For a given seed, the sequence repeats as long as the calls come in
    // the same order.
    return std::uniform_int_distribution<int32_t>(low, high)(m_random);
}

bool SoakDriver::chance(double probability)
{
    // Draws from [0, 1), so a probability of 0 is never true and a probability of 1 is always
    // true.
    return std::uniform_real_distribution<double>(0.0, 1.0)(m_random) < probability;
}

SoakDriver::Sample SoakDriver::sample(double seconds, const std::string& note)
{
    // The listener sees each sample before the caller stores it in m_samples or m_home_samples.
    const Sample taken{seconds, test_support::ResidentMemory::bytes(), test_support::ResidentMemory::heap_bytes(), top() + note};
    if (m_on_sample) {
        m_on_sample(taken);
    }
    return taken;
}

} // namespace kq::soak
