// Start-up to the main menu with the splash off, then the CPU the game takes
// on the idle main menu and on a level at rest, in its own loop paced by the
// frame limiter, on the software device at 1024x768. The game runs in this
// process as the program runs it (real clock, SDL's dummy drivers); a child
// run of this program first writes a returning player's per-user folder
// through the test harness, so the game starts at the main menu.
//
// Arguments: seconds to measure each idle screen (10) and runs (3); "prepare
// <folder>" is the child's part.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ho_game/GameScreen.h"
#include "ho_game/ScreensManager.h"
#include "ho_game/SimpleGameLevelScreen.h"
#include "ho_game/play_through/PlayThroughGame.h"
#include "ho_game_application/WindowApplication.h"
#include "kq/application/Startup.h"
#include "kq/application_pc/SdlMessageBox.h"
#include "kq/application_pc/UserDataFolder.h"
#include "kq/base_game/BaseScreenControl.h"
#include "kq/system_tools/Locale.h"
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

struct Run
{
    double init = 0.0;
    std::string first_screen;
    double startup = 0.0;
    double menu_cpu = 0.0;
    double level_cpu = 0.0;
};

bool measure(double seconds, Run& run)
{
    const auto start = Clock::now();
    Game game;
    if (!game.init()) {
        return false;
    }
    run.init = seconds_since(start);
    game.step();
    run.first_screen = game.top() ? game.top()->m_name : "none";
    if (!game.step_until([&] { return game.top() && game.top()->m_name == "Main Menu" && game.at_rest(); }, 60.0)) {
        return false;
    }
    run.startup = seconds_since(start);
    run.menu_cpu = game.cpu_share(seconds);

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
    run.level_cpu = game.cpu_share(seconds);
    return true;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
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
    const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 10.0;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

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

    kq::application::register_disk_file_system();
    std::vector<Run> all;
    for (int i = 0; i < runs; ++i) {
        Run run;
        if (!measure(seconds, run)) {
            std::fprintf(stderr, "run %d not measured\n", i + 1);
            break;
        }
        std::printf("run %d: initialised in %.3f s (first screen: %s); start-up to the main menu at rest %.3f s; "
                    "CPU on the idle main menu %.1f%%, on the Terminal at rest %.1f%% of one core\n",
                    i + 1, run.init, run.first_screen.c_str(), run.startup, run.menu_cpu * 100.0,
                    run.level_cpu * 100.0);
        all.push_back(run);
    }
    std::filesystem::remove_all(home);
    if (all.empty()) {
        return 1;
    }
    std::vector<double> init, startup, menu, level;
    for (const Run& run : all) {
        init.push_back(run.init);
        startup.push_back(run.startup);
        menu.push_back(run.menu_cpu * 100.0);
        level.push_back(run.level_cpu * 100.0);
    }
    std::printf("initialised %.3f s (best %.3f); start-up to the main menu %.3f s (best %.3f); idle main menu %.1f%% (best %.1f%%); level at rest %.1f%% "
                "(best %.1f%%); median of %zu runs of %.0f s each\n",
                median(init), *std::min_element(init.begin(), init.end()), median(startup),
                *std::min_element(startup.begin(), startup.end()), median(menu),
                *std::min_element(menu.begin(), menu.end()), median(level),
                *std::min_element(level.begin(), level.end()), all.size(), seconds);
    return 0;
}
