#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "ho_game/flow/BaseJobRunner.h"
#include "support/EditedResourceContext.h"
#include "support/FaultyDiskFileSystem.h"
#include "support/Picture.h"

namespace kq::ho_game {
class GameScreen;
class ScreensManager;
} // namespace kq::ho_game

namespace kq::ho_game_application {
class WindowApplication;
}

namespace kq::input_system_pc::testing {
class FakeKeyStateSource;
}

namespace kq::sound_system_dx8_pc {
class ManualAudioOutput;
}

namespace kq::user_interface {
class BaseControl;
class UserInterfaceContext;
} // namespace kq::user_interface

namespace kq::user_interface_pc {
class Window;
}

namespace kq::test {
class ScopedEnvironment;
class ScratchFolder;
} // namespace kq::test

namespace kq::test_support {

// The whole game, headless and deterministic, for tests that play it: the
// real WindowApplication at 1024 x 768 windowed on the generated data, drawn
// by the software device, with the manual sound output, the music manager in
// manual mode and time on a clock only the harness moves. Input goes in
// through the window's own devices, so the input listener makes the
// messages, as in the game.
//
// A test program that uses it holds no other application: the process's
// music manager must be made by the harness (harness tests live in programs
// of their own). Main thread only.
//
//     GameHarness game;
//     ASSERT_TRUE(game.start({7, {{"config", "game.need_splash", "false"}}}));  // seed 7, inline jobs
//     game.settle();                              // until no screen change is under way
//     ASSERT_TRUE(game.click("main menu/play"));  // fails, naming the cover, when covered
//     ASSERT_TRUE(game.run_until([&] { return game.screens().front() == "chapter map"; }, 5.0));
//     EXPECT_EQ(game.take_sounds(), std::vector<std::string>{"button_0.ogg"});
//     game.expect_same_picture(expected, "chapter map");  // a Picture composed from generated texels
class GameHarness
{
public:
    struct OptionOverride
    {
        // The options set ("config", "game", ...), a key and its value as written in the file.
        std::string set;
        std::string key;
        std::string value;
        // Leaves the key out of the file instead.
        bool removed = false;
    };

    struct ResourceEdit
    {
        // A resource type ("rt_level_desc", "rt_layered_animation", "rt_logo" ...).
        std::string type;
        // The loaded resource (empty when the data lacks it) in, what the game
        // gets out: the same, a changed copy or nothing.
        EditedResourceContext::Edit edit;
    };

    struct Settings
    {
        // The main thread's random seed, as the program seeds it at start-up.
        uint32_t seed = 1;
        // Each set named here is written to the per-user folder before init:
        // the generated default's keys with these values over them.
        std::vector<OptionOverride> options;
        // Where the game screen runs its loading jobs: an InlineJobRunner when empty.
        std::shared_ptr<ho_game::BaseJobRunner> job_runner;
        // Files (name, bytes) put into the per-user folder before init, such
        // as the saves an earlier run left there.
        std::vector<std::pair<std::string, std::string>> user_files;
        // Called with the per-user folder once those files are in it, before
        // init: for what bytes cannot say (a folder, a link, a permission).
        std::function<void(const std::string& user_folder)> prepare_user_folder;
        // Called with the per-user folder at shutdown, once the game's last
        // saves are made and before the folder goes: for what user_files
        // cannot say (a link, a folder).
        std::function<void(const std::string& user_folder)> inspect_user_folder;
        // A player of this name, current, with a new play-through: the list
        // and the profile are written through the game's own classes before
        // the first frame, so the game starts as it does for a returning
        // player. Empty: no player, as on a first start.
        std::wstring player;
        // The game screen the application builds, such as one that records
        // what the menus ask of it; empty: the game's own.
        std::function<std::shared_ptr<ho_game::GameScreen>(user_interface::UserInterfaceContext* context,
                                                           float width, float height)>
            game_screen = nullptr;
        // The data as the test wants it: every resource of the edit's type
        // goes through it as the game loads it (see resources_without).
        std::vector<ResourceEdit> resource_edits;
    };

    // Without the named resources of the type ("rt_logo", "rt_level_desc" ...).
    static ResourceEdit resources_without(const std::string& type, std::vector<std::string> names);
    // The named layout without the layers whose names hold any of the parts.
    static ResourceEdit layers_without(std::string layout, std::vector<std::string> parts);

    GameHarness();
    // Shuts the game down when it runs.
    ~GameHarness();

    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // Fresh per-user and runtime folders, an empty options cache, the options
    // written, the seed, then the application's init. False (and the test
    // failed) when the game does not start.
    bool start(Settings settings);
    // Seed 1, the default options, jobs run inline.
    bool start();
    // The application is destroyed (saving options, stopping music) and every
    // process-wide setting of the harness undone. Nothing when not started.
    void shutdown();
    bool is_started() const { return m_application != nullptr; }

    // Time. A step moves the clock by the whole milliseconds given (at least
    // 15, the frame limiter's least), runs the music passes due every 50 ms
    // and the audio output's frames, then one WindowApplication::step.
    void step(double seconds = 0.02);
    void run_for(double seconds, double step_seconds = 0.02);
    // Starts, then steps until the main menu is on top and at rest.
    bool start_at_main_menu(Settings settings, double limit_seconds = 30.0);
    // A first start's player, named as a person does it: waits for the
    // new-player screen to be up and at rest, types the name, presses
    // return and settles. False (and the test failed) when the screen does
    // not come or stays.
    bool create_player(const std::wstring& name, double limit_seconds = 30.0);
    // Steps until the predicate holds; fails the test (false) once `limit`
    // seconds have passed without it, on the game's clock and on the
    // machine's (jobs on real threads). A job on a thread is waited for
    // before each step: it takes no game time, as an inline one. True at
    // once when it holds already.
    bool run_until(const std::function<bool()>& predicate, double limit_seconds);
    // Steps until no screen change is under way, then once more.
    bool settle(double limit_seconds = 10.0);
    // Milliseconds the harness moved the clock since start.
    int64_t elapsed_milliseconds() const { return m_elapsed_microseconds / 1000; }

    // Input, in window pixels (the design area's, at this size).
    // Move, press, release: a frame each.
    void click_at(int32_t x, int32_t y);
    // A drag in steps: move there and press (two frames), move (a frame), release (a frame).
    void press_at(int32_t x, int32_t y);
    void move_pointer(int32_t x, int32_t y);
    void release();
    // Presses at the first point, moves to the second in equal steps and
    // releases there: a frame for each.
    void drag(int32_t from_x, int32_t from_y, int32_t to_x, int32_t to_y, int32_t moves = 4);
    // Moves the pointer to the control's centre: one frame. False (and the
    // test failed) when there is no such control.
    bool hover(const std::string& path);
    // Clicks the control's centre. False, with the test failed naming what
    // would take the click, when the control is hidden, disabled or covered.
    bool click(const std::string& path);
    // Presses and releases the key of a command message (uim_escape,
    // uim_return, uim_shift_tab ...) through the key-state source.
    void key(int32_t message_type);
    // Types the text as the system reports typing (a text event a
    // character, through the window): one frame.
    void type(const std::wstring& text);
    // From now on (the shutdown's saves included) the per-user folder has
    // the fault, or none again; the game reads and writes it through the
    // disk as it runs. Only the files of the names have it, every one when
    // none is named. Only while started.
    void set_disk_fault(FaultyDiskFileSystem::Fault fault, const std::vector<std::string>& names = {});

    // Focus lost, respectively back, as the system reports it: one frame.
    void deactivate();
    void activate();
    // The window's close button: one frame.
    void close_window();
    // The system asks the game to end (SIGTERM, a logout): taken at the next step; false when it cannot be sent.
    bool quit_by_the_system();

    // Observation.
    // The names of the screens on the stack, top first.
    std::vector<std::string> screens() const;
    // A path is control names joined by "/": a screen on the stack (top
    // first), then below it the first control of each name, depth-first.
    // Empty when nothing answers to it.
    std::shared_ptr<user_interface::BaseControl> find(const std::string& path) const;
    // Effect sounds played since start or the last take: their names, with
    // " (missing)" for one the data lacks.
    std::vector<std::string> sounds() const;
    std::vector<std::string> take_sounds();
    // The music stack, top first: each theme's sound names joined by "+",
    // "(silent)" for a theme without sound.
    std::vector<std::string> music() const;
    // The name of the cursor the game asked for last.
    std::string cursor() const;
    // "caption: text" lines of every message box the game showed since
    // start, also after shutdown.
    std::string message_boxes() const;
    // The per-user folder's files (name, bytes); after shutdown as the
    // shutdown's saves left them.
    std::vector<std::pair<std::string, std::string>> user_files() const;
    // The frame the software device presented last.
    Picture capture_frame() const;
    // Compares the presented frame with the expected picture (see Picture.h).
    void expect_same_picture(const Picture& expected, const std::string& name) const;

    // The parts, for what the helpers above do not cover; only while started.
    ho_game_application::WindowApplication& application() const { return *m_application; }
    user_interface_pc::Window& window() const;
    ho_game::GameScreen& game_screen() const;
    ho_game::ScreensManager& screens_manager() const;
    input_system_pc::testing::FakeKeyStateSource& keys() const { return *m_keys; }
    sound_system_dx8_pc::ManualAudioOutput& audio() const { return *m_audio; }
    // The per-user folder of this run, without a final "/".
    const std::string& user_folder() const { return m_user_folder; }

    // Where a path names a control for a person: the names from its screen
    // (or from the root) down to it.
    std::string describe(const user_interface::BaseControl* control) const;

private:
    class Application;
    class MessageBox;

    void write_options(const std::vector<OptionOverride>& options) const;
    void edit_resources(const std::vector<ResourceEdit>& edits) const;
    void write_player(const std::wstring& name) const;
    void advance_clock(int64_t microseconds);
    // Returns once a job of the game's thread runner has ended.
    void wait_for_thread_job() const;
    void push_pointer(int32_t x, int32_t y);
    void push_window_event(uint8_t event);

    std::unique_ptr<test::ScratchFolder> m_home;
    std::unique_ptr<test::ScopedEnvironment> m_data_home;
    std::unique_ptr<test::ScopedEnvironment> m_runtime;
    std::string m_user_folder;
    std::shared_ptr<input_system_pc::testing::FakeKeyStateSource> m_keys;
    std::shared_ptr<sound_system_dx8_pc::ManualAudioOutput> m_audio;
    std::unique_ptr<MessageBox> m_message_box;
    std::string m_message_boxes_at_shutdown;
    std::vector<std::pair<std::string, std::string>> m_user_files_at_shutdown;
    std::function<void(const std::string& user_folder)> m_inspect_user_folder;
    std::shared_ptr<FaultyDiskFileSystem> m_faulty_disk;
    std::unique_ptr<ho_game_application::WindowApplication> m_application;
    int64_t m_elapsed_microseconds = 0;
    int64_t m_next_music_pass = 0;
    uint64_t m_audio_frames = 0;
    mutable std::mutex m_sounds_mutex;
    std::vector<std::string> m_sounds;
};

} // namespace kq::test_support
