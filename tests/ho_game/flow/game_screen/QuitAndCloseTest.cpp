#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <boost/filesystem/operations.hpp>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/flow/ScreensManager.h"
#include "ho_game/flow/ThreadJobRunner.h"
#include "ho_game/levels/BaseGameLevelScreen.h"
#include "ho_game/menus/MainMenuScreen.h"
#include "ho_game_application/WindowApplication.h"
#include "kq/base_game/Parameter.h"
#include "kq/base_game/ProfilesManager.h"
#include "kq/base_game/ProfilesManagerProvider.h"
#include "kq/graphics/GraphicsDeviceContext.h"
#include "kq/input_output/ProfileKey.h"
#include "kq/system_tools/Utf8.h"
#include "kq/kq/application_pc/PlatformTestSupport.h"
#include "kq/kq/file_system/TemporaryFolder.h"
#include "kq/user_interface/UserInterfaceMessage.h"
#include "kq/user_interface_pc/DisplayLossHandler.h"
#include "kq/user_interface_pc/Window.h"
#include "support/GameHarness.h"

using kq::base_game::Parameter;
using kq::ho_game::GameScreen;
using kq::test_support::FaultyDiskFileSystem;
using kq::test_support::GameHarness;
using Names = std::vector<std::string>;

namespace {

// A returning player, so the main menu opens no new-profile screen.
GameHarness::Settings no_splash()
{
    GameHarness::Settings settings;
    settings.options = {{"config", "game.need_splash", "false"}};
    settings.player = L"Player";
    return settings;
}
const char* const dialog = "Yes No Cancel Dialog";

// A job on a thread takes what it takes of real time while the harness's
// clock runs 20 ms a frame; the intro alone takes over 10 s of that clock.
bool open_quit_dialog(GameHarness& game)
{
    return game.click("Main Menu/quit_game -n") && game.settle() && game.screens().front() == dialog;
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A profile's bytes as the game wrote them, unscrambled.
std::string unscrambled(const std::string& bytes)
{
    const std::string& key = kq::input_output::profile_key();
    std::string plain = bytes;
    for (size_t i = 0; i < plain.size(); ++i) {
        plain[i] = char(plain[i] ^ key[i % key.size()]);
    }
    return plain;
}

// The files of each save, with the temporary file it writes first.
const Names progress_files = {"default.pm", "profile_1.profile", "temp_profile_manager_file", "temp_profile_file"};
const Names options_files = {"config.dat", "game.dat", "developer.dat", "temp_options_file"};

// A level in play whose state names it and whose count is fixed.
class RunningLevel : public kq::ho_game::BaseGameLevelScreen
{
public:
    RunningLevel(GameScreen* game, const std::string& found)
        : BaseGameLevelScreen(game->context(), "level3", "level3_b", game)
        , m_found(found)
    {
    }

    std::shared_ptr<Parameter> save_state() override { return std::make_shared<Parameter>("state", m_found); }
    int32_t remaining_items_count() override { return 5; }

private:
    std::string m_found;
};

} // namespace

// No and cancel (a button or escape) close the question and the game goes
// on; closing the window while it is open does nothing; a quit request of
// the system always saves and quits.
TEST(QuitAndClose, OnlyYesOrTheSystemEndTheGameOverTheQuitQuestion)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(no_splash(), 300.0));
    // Written with the player; gone, so that a save shows.
    const std::string list = game.user_folder() + "/default.pm";
    ASSERT_TRUE(boost::filesystem::remove(list));
    const std::function<void()> answers[] = {
        [&] { game.click(std::string(dialog) + "/no -n"); },
        [&] { game.click(std::string(dialog) + "/cancel -n"); },
        [&] { game.key(kq::user_interface::uim_escape); },
    };
    for (const auto& answer : answers) {
        ASSERT_TRUE(open_quit_dialog(game));
        EXPECT_TRUE(game.game_screen().m_is_quit_dialog_open);
        game.take_sounds();
        answer();
        ASSERT_TRUE(game.settle());
        EXPECT_EQ(game.screens(), (Names{"Main Menu", "game screen"}));
        EXPECT_FALSE(game.game_screen().m_is_quit_dialog_open);
        EXPECT_EQ(game.take_sounds(), Names{"button_0.ogg"});
        EXPECT_TRUE(game.application().is_running());
    }
    EXPECT_FALSE(boost::filesystem::exists(list));

    ASSERT_TRUE(open_quit_dialog(game));
    game.close_window();
    game.step();
    EXPECT_TRUE(game.application().is_running());
    EXPECT_EQ(game.screens().front(), dialog);
    EXPECT_FALSE(boost::filesystem::exists(list));

    ASSERT_TRUE(game.quit_by_the_system()) << SDL_GetError();
    game.step();
    EXPECT_FALSE(game.application().is_running());
    EXPECT_TRUE(boost::filesystem::exists(list));
}

TEST(QuitAndClose, YesSavesAndQuits)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(no_splash(), 300.0));
    ASSERT_TRUE(boost::filesystem::remove(game.user_folder() + "/default.pm"));
    ASSERT_TRUE(open_quit_dialog(game));
    ASSERT_TRUE(game.click(std::string(dialog) + "/yes -n"));
    EXPECT_FALSE(game.application().is_running());
    EXPECT_FALSE(game.game_screen().m_is_quit_dialog_open);
    EXPECT_TRUE(boost::filesystem::exists(game.user_folder() + "/default.pm"));
}

// Closing with no level running saves without touching the saved levels;
// with one, its state and count are stored first, and they reach the
// player's profile, which the next start reads back with the rest of the
// play-through: the main menu takes the free-play flag from it, and
// selecting another player switches it to that player's.
TEST(QuitAndClose, ClosingStoresTheRunningLevelAndTheNextStartReadsItBack)
{
    std::vector<std::pair<std::string, std::string>> saves;
    {
        GameHarness game;
        ASSERT_TRUE(game.start_at_main_menu(no_splash(), 300.0));
        GameScreen& screen = game.game_screen();
        const auto provider = kq::base_game::ProfilesManagerProvider::current();
        ASSERT_TRUE(provider);
        kq::base_game::ProfilesManager& profiles = *provider->manager();
        profiles.add_profile(L"Ann");
        screen.m_current_chapter_name = "chapter_1";
        ASSERT_TRUE(kq::base_game::save_profiles(*provider));
        profiles.add_profile(L"Bob");
        screen.m_current_chapter_name = "chapter_3";
        screen.m_is_freeplay_mode_available = true;
        screen.m_level_timings["level7"] = 42.5f;
        screen.m_progress_levels[{"level1", "level1_a"}] = nullptr;
        screen.m_current_level = std::make_shared<RunningLevel>(&screen, "lamp, key");
        game.close_window();
        EXPECT_FALSE(game.application().is_running());
        ASSERT_EQ(screen.m_progress_levels.size(), 2u);
        ASSERT_TRUE((screen.m_progress_levels[{"level3", "level3_b"}]));
        EXPECT_EQ(screen.m_level_numbers["level3"], 5);
        for (const char* name : {"default.pm", "profile_1.profile", "profile_2.profile"}) {
            saves.emplace_back(name, read_file(game.user_folder() + "/" + name));
        }
        EXPECT_NE(unscrambled(saves[2].second).find("lamp, key"), std::string::npos);
    }

    // The players come from the files.
    GameHarness::Settings settings = no_splash();
    settings.player.clear();
    settings.user_files = saves;
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(settings, 300.0));
    GameScreen& screen = game.game_screen();
    EXPECT_EQ(screen.m_current_chapter_name, "chapter_3");
    EXPECT_TRUE(screen.m_is_freeplay_mode_available);
    EXPECT_EQ(screen.m_level_timings["level7"], 42.5f);
    ASSERT_EQ(screen.m_progress_levels.size(), 2u);
    EXPECT_FALSE(screen.m_progress_levels.begin()->second);
    const auto level = screen.m_progress_levels[{"level3", "level3_b"}];
    ASSERT_TRUE(level);
    EXPECT_EQ(level->m_value, "lamp, key");
    EXPECT_EQ(screen.m_level_numbers["level3"], 5);
    ASSERT_TRUE(screen.m_main_menu_screen);
    EXPECT_TRUE(screen.m_main_menu_screen->is_bonus_available());

    // Ann's play-through, loaded over the built main menu.
    kq::base_game::ProfilesManagerProvider::current()->manager()->select_profile(1);
    EXPECT_EQ(screen.m_current_chapter_name, "chapter_1");
    EXPECT_FALSE(screen.m_main_menu_screen->is_bonus_available());
    EXPECT_TRUE(screen.m_level_timings.empty());

    // Closing with no level running leaves the saved levels as they are.
    const auto kept = std::make_shared<Parameter>("state", "kept");
    screen.m_progress_levels[{"level2", "level2_a"}] = kept;
    game.close_window();
    EXPECT_FALSE(game.application().is_running());
    ASSERT_EQ(screen.m_progress_levels.size(), 1u);
    EXPECT_EQ(screen.m_progress_levels.begin()->second, kept);
    EXPECT_TRUE(screen.m_level_numbers.empty());
}

// A close request while a job is under way on a thread waits for the job,
// then saves what the job left.
TEST(QuitAndClose, ACloseDuringAJobSavesAfterTheJob)
{
    GameHarness::Settings settings = no_splash();
    settings.job_runner = std::make_shared<kq::ho_game::ThreadJobRunner>();
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(settings, 300.0));
    GameScreen& screen = game.game_screen();
    kq::base_game::ProfilesManagerProvider::current()->manager()->add_profile(L"Ann");

    std::promise<void> latch;
    std::shared_future<void> opened = latch.get_future().share();
    screen.run_in_thread([&screen, opened] {
        opened.wait();
        screen.m_current_chapter_name = "written by the job";
    });
    std::thread opener([&latch] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        latch.set_value();
    });
    game.close_window();
    opener.join();
    EXPECT_FALSE(game.application().is_running());
    EXPECT_NE(unscrambled(read_file(game.user_folder() + "/profile_1.profile")).find("written by the job"),
              std::string::npos);
}

// The application lets its device go only after a job under way has ended.
TEST(QuitAndClose, DestroyingTheApplicationWaitsForAJob)
{
    GameHarness::Settings settings = no_splash();
    settings.job_runner = std::make_shared<kq::ho_game::ThreadJobRunner>();
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(settings, 300.0));
    std::promise<void> latch;
    std::shared_future<void> opened = latch.get_future().share();
    std::atomic<int> device_at_the_end{-1};
    game.game_screen().run_in_thread([opened, &device_at_the_end] {
        opened.wait();
        const auto registry = kq::graphics::GraphicsDeviceContext::current();
        device_at_the_end = registry && registry->find_device(0) ? 1 : 0;
    });
    std::thread opener([&latch] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        latch.set_value();
    });
    game.shutdown();
    opener.join();
    EXPECT_EQ(device_at_the_end, 1);
}

// The display lost on a failing disk: the message tells what the saves of
// the progress and of the options did, each from its own outcome.
TEST(QuitAndClose, ALostDisplayTellsWhatWasSavedAndWhatWasNot)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    using Fault = FaultyDiskFileSystem::Fault;
    struct Case
    {
        Fault fault;
        Names files;
        const char* told;
    };
    const Case cases[] = {
        {Fault::none, {}, "The progress and the options were saved."},
        {Fault::full, {}, "Nothing could be saved."},
        {Fault::read_only, options_files, "The progress was saved; the options could not be saved."},
        {Fault::full, progress_files, "The progress could not be saved; the options were saved."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told);
        // The game's folders, which the ended child cannot remove, go with this one.
        const kq::test::TemporaryFolder scratch;
        const kq::test::ScopedEnvironment temporary("TMPDIR", kq::system_tools::to_utf8(scratch.path()).c_str());
        EXPECT_EXIT(
            {
                GameHarness game;
                if (!game.start_at_main_menu(no_splash(), 300.0)) {
                    std::_Exit(2);
                }
                game.set_disk_fault(c.fault, c.files);
                kq::user_interface_pc::DisplayLossHandler::lose("the display went");
            },
            ::testing::ExitedWithCode(1), std::string("The game ends: the display went\\. ") + c.told + "\n");
    }
}

// A quit of the system on a failing disk: the message box at the end names
// what failed, the progress, the options or both, each from its own save;
// with nothing failed there is none.
TEST(QuitAndClose, ASystemQuitTellsWhatCouldNotBeSaved)
{
    using Fault = FaultyDiskFileSystem::Fault;
    struct Case
    {
        Fault fault;
        Names files;
        const char* told;  // none when empty
    };
    const Case cases[] = {
        {Fault::none, {}, ""},
        {Fault::read_only, options_files, "The progress was saved; the options could not be saved."},
        {Fault::full, progress_files, "The progress could not be saved; the options were saved."},
        {Fault::full, {}, "Nothing could be saved."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told);
        GameHarness game;
        ASSERT_TRUE(game.start_at_main_menu(no_splash(), 300.0));
        game.set_disk_fault(c.fault, c.files);
        ASSERT_TRUE(game.quit_by_the_system()) << SDL_GetError();
        game.step();
        EXPECT_FALSE(game.application().is_running());
        game.shutdown();
        const std::string told = *c.told ? std::string("The disk is full or cannot be written: ") + c.told + "\n" : "";
        EXPECT_EQ(game.message_boxes(), told);
    }
}
