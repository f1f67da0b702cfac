// Start-up and idle CPU of the game, on the software device at the game's
// window size under SDL's dummy drivers.
//
// Start-up: the real program is started over a returning player's per-user
// folder (written first by a child run of this program through the test
// harness) with a preloaded hook that reports the process's CPU time at its
// first presented frame; a bare SDL program that opens the same window and
// presents one frame is measured the same way, in turn with it. A child run
// of this program then starts the game in its own process as the program
// does and reports exec to the intro's first frame and to the main menu at
// rest with the intro skipped. CPU time is the measure: the machine's load
// moves it little. Last, in this process, the CPU the game takes on the idle
// main menu and on a level at rest, in its own loop paced by the frame
// limiter.
//
// Arguments: seconds to measure each idle screen (10) and runs (5); "prepare
// <folder>" and "stages" are the children's parts. The last line is the
// ratio of the median CPU times to the first frame, game to bare program.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/flow/ScreensManager.h"
#include "ho_game/flow/play_through/PlayThroughGame.h"
#include "ho_game/levels/SimpleGameLevelScreen.h"
#include "ho_game/menus/IntroScreen.h"
#include "ho_game_application/WindowApplication.h"
#include "kq/application/Startup.h"
#include "kq/application_pc/SdlMessageBox.h"
#include "kq/application_pc/UserDataFolder.h"
#include "kq/base_game/BaseScreenControl.h"
#include "kq/file_system_pc/ExecutableFolder.h"
#include "kq/system_tools/Locale.h"
#include "kq/system_tools/Utf8.h"
#include "support/GameHarness.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double cpu_seconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// The child: a returning player with the developer chapter, splash off.
int prepare(const std::string& folder)
{
    kq::test_support::GameHarness game;
    kq::test_support::GameHarness::Settings settings =
        kq::test_support::play_settings({{"developer", "game.universal_chapter", "true"}});
    settings.game_screen = nullptr;
    if (!game.start_at_main_menu(settings, 60.0)) {
        return 1;
    }
    std::filesystem::create_directories(folder);
    for (const auto& entry : std::filesystem::directory_iterator(game.user_folder())) {
        if (entry.is_regular_file() && entry.path().filename() != "tova_merel.lock") {
            std::filesystem::copy_file(entry.path(), folder + "/" + entry.path().filename().string(),
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
    return 0;
}

class Game
{
public:
    Game()
        : m_application(std::make_unique<kq::ho_game_application::WindowApplication>(L"Benchmark", 1024, 768,
                                                                                     m_message_box))
    {
    }

    ~Game() { m_application.reset(); }

    bool init() { return m_application->init(); }
    void step() { m_application->step(); }

    std::shared_ptr<kq::base_game::BaseScreenControl> top() const
    {
        const auto& screens = m_application->screens_manager()->screens();
        return screens.empty() ? nullptr : screens.front().screen;
    }

    bool at_rest() const { return top() && !m_application->screens_manager()->is_changing() && top()->m_is_active; }

    bool step_until(const std::function<bool()>& done, double limit)
    {
        const auto start = Clock::now();
        std::string last;
        while (!done()) {
            if (std::getenv("KQ_BENCH_TRACE") != nullptr && top() && top()->m_name != last) {
                last = top()->m_name;
                std::fprintf(stderr, "%.3f %s\n", seconds_since(start), last.c_str());
            }
            if (seconds_since(start) > limit || !m_application->is_running()) {
                std::fprintf(stderr, "not within %.0f s; top: %s\n", limit, top() ? top()->m_name.c_str() : "none");
                return false;
            }
            step();
        }
        return true;
    }

    // Share of one core used while stepping for the given seconds.
    double cpu_share(double seconds)
    {
        const auto start = Clock::now();
        const double cpu = cpu_seconds();
        while (seconds_since(start) < seconds) {
            step();
        }
        return (cpu_seconds() - cpu) / seconds_since(start);
    }

    kq::ho_game::GameScreen& game_screen() const { return *m_application->game_screen(); }

private:
    kq::application_pc::SdlMessageBox m_message_box;
    std::unique_ptr<kq::ho_game_application::WindowApplication> m_application;
};

double monotonic_ms()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) * 1e-6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

double best(const std::vector<double>& values)
{
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

bool intro_on_top(const Game& game)
{
    return std::dynamic_pointer_cast<kq::ho_game::IntroScreen>(game.top()) != nullptr;
}

// Steps to the main menu at rest, the intro skipped as its button does once it has taken over.
bool reach_main_menu(Game& game, const std::function<void()>& on_intro_shown)
{
    bool intro_seen = false;
    bool skipped = false;
    return game.step_until(
        [&] {
            if (!intro_seen && intro_on_top(game)) {
                intro_seen = true;
                on_intro_shown();
            }
            if (!skipped && intro_on_top(game) && game.at_rest()) {
                skipped = true;
                std::static_pointer_cast<kq::ho_game::IntroScreen>(game.top())->end_intro();
            }
            return game.top() && game.top()->m_name == "Main Menu" && game.at_rest();
        },
        60.0);
}

// The child's part: the game in this process, from exec to the intro's first
// frame and to the main menu at rest, as CPU and clock times on stdout.
int stages()
{
    const char* origin = std::getenv("KQ_BENCH_ORIGIN_MS");
    const double started = origin != nullptr ? std::atof(origin) : monotonic_ms();
    kq::application::register_disk_file_system();
    Game game;
    if (!game.init()) {
        return 1;
    }
    const auto report = [&](const char* stage) {
        std::printf("%s %.3f %.3f\n", stage, cpu_seconds() * 1e3, monotonic_ms() - started);
        std::fflush(stdout);
    };
    if (!reach_main_menu(game, [&] { report("intro"); })) {
        return 1;
    }
    report("menu");
    return 0;
}

struct Start
{
    double cpu_ms = 0.0;
    double wall_ms = 0.0;
};

// Runs the program with the first-frame hook; false when it ended without presenting a frame.
bool first_frame(const std::vector<std::string>& command, const std::string& hook, Start& start, int& width,
                 int& height)
{
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) {
        return false;
    }
    const double origin = monotonic_ms();
    const pid_t child = fork();
    if (child == 0) {
        close(pipe_ends[0]);
        setenv("LD_PRELOAD", hook.c_str(), 1);
        setenv("KQ_FIRST_FRAME_FD", std::to_string(pipe_ends[1]).c_str(), 1);
        std::vector<char*> arguments;
        for (const std::string& argument : command) {
            arguments.push_back(const_cast<char*>(argument.c_str()));
        }
        arguments.push_back(nullptr);
        execv(arguments[0], arguments.data());
        _exit(127);
    }
    close(pipe_ends[1]);
    std::string text;
    char buffer[256];
    ssize_t got = 0;
    while ((got = read(pipe_ends[0], buffer, sizeof(buffer))) > 0) {
        text.append(buffer, size_t(got));
    }
    close(pipe_ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    double presented = 0.0;
    if (std::sscanf(text.c_str(), "%lf %lf %d %d", &start.cpu_ms, &presented, &width, &height) != 4) {
        std::fprintf(stderr, "%s presented no frame\n", command[0].c_str());
        return false;
    }
    start.wall_ms = presented - origin;
    return true;
}

// Exec to the intro's first frame and to the main menu, from a child run of this program.
bool staged_start(Start& intro, Start& menu)
{
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) {
        return false;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(pipe_ends[0]);
        dup2(pipe_ends[1], STDOUT_FILENO);
        setenv("KQ_BENCH_ORIGIN_MS", std::to_string(monotonic_ms()).c_str(), 1);
        execl("/proc/self/exe", "bench_startup_idle", "stages", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipe_ends[1]);
    std::string text;
    char buffer[256];
    ssize_t got = 0;
    while ((got = read(pipe_ends[0], buffer, sizeof(buffer))) > 0) {
        text.append(buffer, size_t(got));
    }
    close(pipe_ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0
           && std::sscanf(text.c_str(), "intro %lf %lf\nmenu %lf %lf", &intro.cpu_ms, &intro.wall_ms, &menu.cpu_ms,
                          &menu.wall_ms)
                  == 4;
}

struct Idle
{
    double menu_cpu = 0.0;
    double level_cpu = 0.0;
};

bool measure_idle(double seconds, Idle& idle)
{
    Game game;
    if (!game.init() || !reach_main_menu(game, [] {})) {
        return false;
    }
    idle.menu_cpu = game.cpu_share(seconds);

    game.game_screen().new_game(true);
    if (!game.step_until([&] { return game.top()->m_name == "universal_chapter" && game.at_rest(); }, 60.0)) {
        return false;
    }
    game.game_screen().m_need_help_promt = false;
    game.game_screen().m_need_help_screen = false;
    game.game_screen().start_level("level_terminal");
    const auto level_shown = [&] {
        return std::dynamic_pointer_cast<kq::ho_game::SimpleGameLevelScreen>(game.top()) && game.at_rest();
    };
    if (!game.step_until(level_shown, 60.0)) {
        return false;
    }
    // Past the view's opening glide.
    const auto glide = Clock::now();
    game.step_until([&] { return seconds_since(glide) > 5.0; }, 10.0);
    idle.level_cpu = game.cpu_share(seconds);
    return true;
}

void print_starts(const char* what, const std::vector<Start>& starts)
{
    std::vector<double> cpu;
    std::vector<double> wall;
    for (const Start& start : starts) {
        cpu.push_back(start.cpu_ms);
        wall.push_back(start.wall_ms);
    }
    std::printf("%-44s CPU %8.1f ms (best %8.1f), clock %8.1f ms (best %8.1f)\n", what, median(cpu), best(cpu),
                median(wall), best(wall));
}

double median_cpu(const std::vector<Start>& starts)
{
    std::vector<double> cpu;
    for (const Start& start : starts) {
        cpu.push_back(start.cpu_ms);
    }
    return median(cpu);
}

} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("KQ_NO_LINK", "1", 1);
    kq::system_tools::set_up_locale();
    if (argc == 3 && std::string(argv[1]) == "prepare") {
        return prepare(argv[2]);
    }
    if (argc == 2 && std::string(argv[1]) == "stages") {
        return stages();
    }
    const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 10.0;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    char home_template[] = "/tmp/kq_bench_startup_XXXXXX";
    const char* home = mkdtemp(home_template);
    if (home == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    setenv("XDG_DATA_HOME", home, 1);
    setenv("XDG_RUNTIME_DIR", home, 1);
    const std::string user_folder = kq::application_pc::user_data_folder();
    const pid_t child = fork();
    if (child == 0) {
        execl("/proc/self/exe", argv[0], "prepare", user_folder.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "the per-user folder was not prepared\n");
        return 1;
    }

    const std::string folder = kq::system_tools::to_utf8(kq::file_system_pc::executable_folder());
    const std::string hook = folder + "libkq_first_frame_hook.so";
    std::vector<Start> game_starts;
    std::vector<Start> bare_starts;
    std::vector<Start> intro_starts;
    std::vector<Start> menu_starts;
    for (int i = 0; i < runs; ++i) {
        Start game;
        Start bare;
        int width = 0;
        int height = 0;
        if (!first_frame({folder + "tova_merel"}, hook, game, width, height)
            || !first_frame({folder + "bench_bare_window", std::to_string(width), std::to_string(height)}, hook, bare,
                            width, height)) {
            break;
        }
        Start intro;
        Start menu;
        if (!staged_start(intro, menu)) {
            std::fprintf(stderr, "run %d: the game in this program did not reach the main menu\n", i + 1);
            break;
        }
        std::printf("run %d: first frame CPU %.1f ms (bare SDL %.1f ms, %dx%d); intro's first frame CPU %.1f ms; "
                    "main menu, intro skipped, CPU %.1f ms, clock %.1f ms\n",
                    i + 1, game.cpu_ms, bare.cpu_ms, width, height, intro.cpu_ms, menu.cpu_ms, menu.wall_ms);
        game_starts.push_back(game);
        bare_starts.push_back(bare);
        intro_starts.push_back(intro);
        menu_starts.push_back(menu);
    }
    if (game_starts.empty()) {
        std::filesystem::remove_all(home);
        return 1;
    }

    kq::application::register_disk_file_system();
    std::vector<double> menu_idle;
    std::vector<double> level_idle;
    for (int i = 0; i < std::min(runs, 3); ++i) {
        Idle idle;
        if (!measure_idle(seconds, idle)) {
            std::fprintf(stderr, "idle run %d not measured\n", i + 1);
            break;
        }
        menu_idle.push_back(idle.menu_cpu * 100.0);
        level_idle.push_back(idle.level_cpu * 100.0);
    }
    std::filesystem::remove_all(home);

    std::printf("\nmedian of %zu runs; exec to:\n", game_starts.size());
    print_starts("the game's first presented frame", game_starts);
    print_starts("a bare SDL program's first presented frame", bare_starts);
    print_starts("the intro's first frame (game in this program)", intro_starts);
    print_starts("the main menu at rest, intro skipped", menu_starts);
    if (!menu_idle.empty()) {
        std::printf("idle main menu %.1f%% (best %.1f%%), Terminal at rest %.1f%% (best %.1f%%) of one core; "
                    "median of %zu runs of %.0f s each\n",
                    median(menu_idle), best(menu_idle), median(level_idle), best(level_idle), menu_idle.size(),
                    seconds);
    }
    std::printf("first_frame_to_bare_sdl %.2f\n", median_cpu(game_starts) / median_cpu(bare_starts));
    return 0;
}
