/*
 * Runs the whole game in-process for tests, on the software device, fake keys, a manual audio
 * output and a clock that moves only when the test steps. start prepares a scratch home and user
 * folder, writes options and files, seeds the random source, and resets shared clock, music and
 * options state before building the application. shutdown undoes these and keeps the message boxes
 * and user files for later checks. Input goes in as pushed mouse axes, held keys and queued SDL
 * events, each followed by a step. Path lookups and frame captures let tests check the result.
 */
#include "support/GameHarness.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <fstream>
#include <map>
#include <thread>

#include <SDL.h>
#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/flow/ScreensManager.h"
#include "ho_game/flow/ThreadJobRunner.h"
#include "ho_game_application/WindowApplication.h"
#include "kq/CRandom.h"
#include "kq/Exception.h"
#include "kq/application/BaseMessageBox.h"
#include "kq/application/Startup.h"
#include "kq/application_pc/UserDataFolder.h"
#include "kq/base_game/BaseMusicTheme.h"
#include "kq/base_game/EffectSounds.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/MusicThemeManager.h"
#include "kq/base_game/OptionsCache.h"
#include "kq/base_game/ProfilesManager.h"
#include "kq/base_game/ProfilesManagerProvider.h"
#include "kq/file_system/FileSystemManager.h"
#include "kq/file_system_pc/ExecutableFolder.h"
#include "kq/graphics_soft_pc/SoftGraphicsDevice.h"
#include "kq/kq/application_pc/PlatformTestSupport.h"
#include "kq/kq/input_system_pc/FakeKeyStateSource.h"
#include "kq/low_level_logic/NamedId.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/sound_system/BaseSound2D.h"
#include "kq/sound_system_dx8_pc/DX8SoundDevice.h"
#include "kq/sound_system_dx8_pc/ManualAudioOutput.h"
#include "kq/system_tools/FrameLimiter.h"
#include "kq/system_tools/Utf8.h"
#include "kq/user_interface/BaseControl.h"
#include "kq/user_interface/CursorManager.h"
#include "kq/user_interface/UserInterfaceContext.h"
#include "kq/user_interface/UserInterfaceMessage.h"
#include "kq/user_interface_pc/GraphicsDeviceLoader.h"
#include "kq/user_interface_pc/Window.h"
#include "support/ControlLookup.h"
#include "support/HarnessClock.h"
#include "support/InlineJobRunner.h"

namespace kq::test_support {

namespace {

using input_system_pc::WinMouseInputDevice;
using user_interface::BaseControl;
namespace ui = user_interface;

const wchar_t* const window_title = L"Tova Merel: Quorin Vault";
constexpr int window_width = 1024;
constexpr int window_height = 768;
// The frame limiter hands out at least 1/70 s, in whole milliseconds.
constexpr int64_t least_step_milliseconds = 15;
constexpr int64_t music_pass_microseconds = 50000;
// Default copies are made by the build; the written files must be newer.
constexpr std::time_t newer_than_default_seconds = 60;

// The process's: made before the music manager that keeps reading it, so it outlives it.
HarnessClock& harness_clock()
{
    // Built on the first call. Statics made after it are destroyed before it.
    static HarnessClock clock;
    return clock;
}

struct CommandKey
{
    int32_t message_type;
    int32_t key_code;
};

// The keyboard's key codes of the commands.
const CommandKey command_keys[] = {
    {ui::uim_backspace, 14}, {ui::uim_delete, 211}, {ui::uim_escape, 1}, {ui::uim_return, 28},
    {ui::uim_tab, 15},       {ui::uim_left, 203},   {ui::uim_right, 205}, {ui::uim_up, 200},
    {ui::uim_down, 208},     {ui::uim_home, 199},   {ui::uim_end, 207},
};
constexpr int32_t left_shift_key = 42;

int32_t key_code_of(int32_t message_type)
{
    for (const CommandKey& key : command_keys) {
        if (key.message_type == message_type) {
            return key.key_code;
        }
    }
    // -1 means no key sends the message, and key() then fails the test.
    return -1;
}

std::string quoted(const std::string& name)
{
    return "\"" + name + "\"";
}

// key=value lines, as the options files hold them.
std::map<std::string, std::string> read_option_lines(const std::string& path)
{
    std::map<std::string, std::string> values;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    // Lines without '=' are skipped, and a later duplicate key replaces an earlier one. The value
    // keeps everything after the first '=', so "a=b=c" gives key a, value "b=c". A missing file
    // reads as no values.
    while (std::getline(in, line)) {
        const std::string::size_type equals = line.find('=');
        if (equals != std::string::npos) {
            values[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return values;
}

} // namespace

class GameHarness::MessageBox : public application::BaseMessageBox
{
public:
    // Each box is appended as "caption: text" on its own line, so every box shown can be reported.
    void show(const std::string& caption, const std::string& text) override { m_shown += caption + ": " + text + "\n"; }
    std::string m_shown;
};

// The game's application on the software device, the test's keys, the
// manual sound output and the test's job runner.
class GameHarness::Application : public ho_game_application::WindowApplication
{
public:
    using GameScreenFactory =
        std::function<std::shared_ptr<ho_game::GameScreen>(ui::UserInterfaceContext*, float, float)>;

    Application(application::BaseMessageBox& message_box,
                std::shared_ptr<input_system_pc::testing::FakeKeyStateSource> keys,
                std::shared_ptr<sound_system_dx8_pc::ManualAudioOutput> audio,
                std::shared_ptr<ho_game::BaseJobRunner> job_runner, GameScreenFactory game_screen)
        : WindowApplication(window_title, window_width, window_height, message_box)
        , m_keys(std::move(keys))
        , m_audio(std::move(audio))
        , m_job_runner(std::move(job_runner))
        , m_game_screen(std::move(game_screen))
    {
    }

protected:
    std::shared_ptr<user_interface_pc::Window> make_window(const std::wstring& title) override
    {
        auto window = std::make_shared<user_interface_pc::Window>(
            title, user_interface_pc::GraphicsDeviceLoader::device_libraries(
                       system_tools::to_utf8(file_system_pc::executable_folder()), false));
        // The window reads keys from the harness's fake source, which key() holds and releases.
        window->set_key_state_source(m_keys);
        return window;
    }

    std::shared_ptr<sound_system_dx8_pc::DX8SoundDevice> make_sound_device(void* native_window) override
    {
        // The sound device renders into the manual output, which advance_clock drives.
        return std::make_shared<sound_system_dx8_pc::DX8SoundDevice>(native_window, true, m_audio);
    }

    std::shared_ptr<ho_game::BaseJobRunner> make_job_runner() override { return m_job_runner; }

    std::shared_ptr<ho_game::GameScreen> make_game_screen(ui::UserInterfaceContext* context, float width,
                                                          float height) override
    {
        // Without a factory the application makes its own game screen.
        return m_game_screen ? m_game_screen(context, width, height)
                             : WindowApplication::make_game_screen(context, width, height);
    }

private:
    std::shared_ptr<input_system_pc::testing::FakeKeyStateSource> m_keys;
    std::shared_ptr<sound_system_dx8_pc::ManualAudioOutput> m_audio;
    std::shared_ptr<ho_game::BaseJobRunner> m_job_runner;
    GameScreenFactory m_game_screen;
};

GameHarness::GameHarness() = default;

GameHarness::~GameHarness()
{
    // shutdown returns at once when no home was made, so destroying an unstarted harness does
    // nothing.
    shutdown();
}

bool GameHarness::start(Settings settings)
{
    // m_home is set only by start and cleared by shutdown, so it marks a started harness.
    if (m_home) {
        ADD_FAILURE() << "The harness was started twice.";
        return false;
    }
    try {
        // An Exception here means the process's manager already existed.
        base_game::MusicThemeManager::use_manual_instance(harness_clock());
    } catch (const Exception&) {
        ADD_FAILURE() << "The process's music manager was made before the harness: harness tests need a test "
                         "program of their own.";
        return false;
    }
    m_home = std::make_unique<test::ScratchFolder>();
    boost::filesystem::create_directories(m_home->file("data"));
    boost::filesystem::create_directories(m_home->file("runtime"));
    m_data_home = std::make_unique<test::ScopedEnvironment>("XDG_DATA_HOME", m_home->file("data").c_str());
    m_runtime = std::make_unique<test::ScopedEnvironment>("XDG_RUNTIME_DIR", m_home->file("runtime").c_str());
    // The cache outlives every application; one test's sets must not reach the next.
    base_game::reset_options_cache();
    // Queried only after XDG_DATA_HOME points into the scratch home.
    m_user_folder = application_pc::user_data_folder();
    write_options(settings.options);
    for (const auto& [name, bytes] : settings.user_files) {
        // Each file is written byte for byte after the options, so a user file named like an
        // options set replaces the written one.
        std::ofstream(m_user_folder + "/" + name, std::ios::binary | std::ios::trunc) << bytes;
    }
    if (settings.prepare_user_folder) {
        // The callback runs after the options and files are written, so it sees them and may
        // change them.
        settings.prepare_user_folder(m_user_folder);
    }
    m_inspect_user_folder = std::move(settings.inspect_user_folder);

    // As the program starts: the disk, then the seed.
    application::register_disk_file_system();
    csrand(settings.seed);

    // A repeated test starts at the same tick count, so its seeded picks repeat.
    harness_clock().reset();
    m_elapsed_microseconds = 0;
    // A fresh run counts its time and audio frames from zero, with the first music pass 50 ms in.
    m_next_music_pass = music_pass_microseconds;
    m_audio_frames = 0;
    system_tools::FrameLimiter::instance().set_clock(&harness_clock());
    // The music's passes measure from here, not from a previous run's last pass.
    base_game::MusicThemeManager::instance().step();
    {
        const std::lock_guard<std::mutex> lock(m_sounds_mutex);
        m_sounds.clear();
    }
    // Every sound the game plays is recorded, a missing one with " (missing)". The lock is shared
    // with sounds() and take_sounds().
    base_game::set_play_sound_observer([this](const std::string& name, float, bool found) {
        const std::lock_guard<std::mutex> lock(m_sounds_mutex);
        m_sounds.push_back(found ? name : name + " (missing)");
    });

    m_keys = std::make_shared<input_system_pc::testing::FakeKeyStateSource>();
    m_audio = std::make_shared<sound_system_dx8_pc::ManualAudioOutput>();
    m_message_box = std::make_unique<MessageBox>();
    auto runner = settings.job_runner ? settings.job_runner : std::make_shared<InlineJobRunner>();
    m_application =
        std::make_unique<Application>(*m_message_box, m_keys, m_audio, std::move(runner), settings.game_screen);
    if (!m_application->init()) {
        ADD_FAILURE() << "The game did not start. " << m_message_box->m_shown;
        // shutdown undoes what start set so far and keeps the message box text for
        // message_boxes().
        shutdown();
        return false;
    }
    // Few of the frames stepped through are looked at: each is drawn only when captured.
    if (auto* soft = dynamic_cast<graphics_soft_pc::SoftGraphicsDevice*>(window().graphics_device().get())) {
        soft->set_draw_on_demand(true);
    }
    // Before the first frame, where the game starts up.
    edit_resources(settings.resource_edits);
    if (!settings.player.empty()) {
        // An empty name leaves the profile list untouched.
        write_player(settings.player);
    }
    // The tick count that seeds a level's build is the harness's time too.
    m_application->game_screen()->set_clock(&harness_clock());
    return true;
}

void GameHarness::set_disk_fault(FaultyDiskFileSystem::Fault fault, const std::vector<std::string>& names)
{
    if (!m_faulty_disk) {
        // Made on first use and registered for "file" in place of the disk. Later calls only
        // change the fault and names.
        m_faulty_disk = std::make_shared<FaultyDiskFileSystem>(m_user_folder);
        file_system::FileSystemManager::instance().register_file_system(L"file", m_faulty_disk);
    }
    std::vector<std::wstring> wide;
    for (const std::string& name : names) {
        wide.push_back(system_tools::from_utf8(name));
    }
    m_faulty_disk->set_fault(fault, std::move(wide));
}

std::string GameHarness::message_boxes() const
{
    // After shutdown, the text kept at that time is returned.
    return m_message_box ? m_message_box->m_shown : m_message_boxes_at_shutdown;
}

std::vector<std::pair<std::string, std::string>> GameHarness::user_files() const
{
    if (!m_home) {
        return m_user_files_at_shutdown;
    }
    std::vector<std::pair<std::string, std::string>> files;
    boost::system::error_code error;
    // Errors go into error instead of being thrown. A folder that cannot be listed yields no
    // files.
    for (const auto& entry : boost::filesystem::directory_iterator(m_user_folder, error)) {
        // A link that leads nowhere (dangling, a loop) is no file.
        if (boost::filesystem::is_regular_file(entry.path(), error)) {
            // A file far larger than any save (a damage a test planted, sparse
            // past 4 GiB) is named by its size rather than read whole.
            const boost::uintmax_t size = boost::filesystem::file_size(entry.path(), error);
            // The limit is 64 MiB. A size that could not be read falls through, and the file is
            // read.
            if (!error && size > 64u * 1024u * 1024u) {
                files.emplace_back(entry.path().filename().string(), "<" + std::to_string(size) + " bytes>");
                continue;
            }
            std::ifstream in(entry.path().string(), std::ios::binary);
            files.emplace_back(entry.path().filename().string(),
                               std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        }
    }
    // Sorted by name, then content, so the order does not depend on the directory listing.
    std::sort(files.begin(), files.end());
    return files;
}

bool GameHarness::start()
{
    return start(Settings());
}

void GameHarness::shutdown()
{
    // Without a home nothing is running, so a second call does nothing.
    if (!m_home) {
        return;
    }
    // The application is destroyed before the global hooks, caches and clock it was given are
    // reset.
    m_application.reset();
    m_message_boxes_at_shutdown = m_message_box ? m_message_box->m_shown : std::string();
    m_message_box.reset();
    if (m_faulty_disk) {
        // The real disk is registered again, so later code does not write through the fault.
        m_faulty_disk.reset();
        application::register_disk_file_system();
    }
    // Read after the application is gone, so files it writes on exit are included. m_home still
    // exists, so user_files reads the disk rather than the kept copy.
    m_user_files_at_shutdown = user_files();
    if (m_inspect_user_folder) {
        // The callback runs once, before the scratch home is released.
        m_inspect_user_folder(m_user_folder);
        m_inspect_user_folder = nullptr;
    }
    base_game::set_play_sound_observer(nullptr);
    system_tools::FrameLimiter::instance().set_clock(nullptr);
    base_game::reset_options_cache();
    resource_manager::ResourceContextManager::set_current(nullptr);
    m_audio.reset();
    m_keys.reset();
    m_runtime.reset();
    m_data_home.reset();
    m_home.reset();
}

void GameHarness::write_options(const std::vector<OptionOverride>& options) const
{
    std::map<std::string, std::map<std::string, const OptionOverride*>> sets;
    for (const OptionOverride& option : options) {
        // Overrides are grouped by set and key. A later override of the same key replaces an
        // earlier one.
        sets[option.set][option.key] = &option;
    }
    const std::string defaults = system_tools::to_utf8(file_system_pc::executable_folder());
    for (const auto& [set, overrides] : sets) {
        const std::string default_copy = defaults + set + ".dat";
        // A user file is read as it stands: without the default's keys,
        // "graphics.fullscreen" would fall back to the initialisation's true.
        std::map<std::string, std::string> values = read_option_lines(default_copy);
        for (const auto& [key, option] : overrides) {
            if (option->removed) {
                values.erase(key);
            } else {
                values[key] = option->value;
            }
        }
        const std::string path = m_user_folder + "/" + set + ".dat";
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            for (const auto& [key, value] : values) {
                // Keys come out sorted, one key=value line each.
                out << key << '=' << value << '\n';
            }
        }
        boost::system::error_code error;
        const std::time_t default_time = boost::filesystem::last_write_time(default_copy, error);
        // Without a readable default copy, the current time is the base.
        const std::time_t base = error ? std::time(nullptr) : default_time;
        boost::filesystem::last_write_time(path, base + newer_than_default_seconds);
    }
}

GameHarness::ResourceEdit GameHarness::resources_without(const std::string& type, std::vector<std::string> names)
{
    return {type, [names = std::move(names)](const resource_manager::ResourceID& id,
                                             std::shared_ptr<resource_manager::BaseResource> loaded) {
                // A listed name is replaced by null, which the edited context presents as lacking.
                // Other resources pass unchanged.
                return std::find(names.begin(), names.end(), id.m_name) == names.end() ? std::move(loaded) : nullptr;
            }};
}

GameHarness::ResourceEdit GameHarness::layers_without(std::string layout, std::vector<std::string> parts)
{
    return {"rt_level_desc", [layout = std::move(layout), parts = std::move(parts)](
                                 const resource_manager::ResourceID& id,
                                 std::shared_ptr<resource_manager::BaseResource> loaded) {
                // Only the named layout is edited, and only when it loads as a LevelDesc;
                // everything else passes unchanged.
                const auto desc = std::dynamic_pointer_cast<base_game::LevelDesc>(loaded);
                if (id.m_name != layout || !desc) {
                    return loaded;
                }
                auto edited = std::make_shared<base_game::LevelDesc>(*desc);
                auto& items = edited->m_items;
                const auto dropped = [&](const base_game::LevelDescItem& item) {
                    return std::any_of(parts.begin(), parts.end(), [&](const std::string& part) {
                        // Parts match as substrings: "lamp" drops both "lamp_on" and "desk_lamp".
                        return item.m_name.find(part) != std::string::npos;
                    });
                };
                items.erase(std::remove_if(items.begin(), items.end(), dropped), items.end());
                return std::shared_ptr<resource_manager::BaseResource>(edited);
            }};
}

void GameHarness::edit_resources(const std::vector<ResourceEdit>& edits) const
{
    auto& contexts = resource_manager::ResourceContextManager::current()->contexts();
    for (const ResourceEdit& edit : edits) {
        const low_level_logic::NamedId type(edit.type);
        // An unknown type fails the test, and the remaining edits still apply.
        const std::shared_ptr<resource_manager::BaseResourceContext> real = contexts.find(type);
        if (!real) {
            ADD_FAILURE() << "The game has no resource type " << quoted(edit.type) << " to edit.";
            continue;
        }
        // Replacing the map entry sends every later request of that type through the edit.
        contexts[type] = std::make_shared<EditedResourceContext>(real, edit.edit);
    }
}

// As the new-profile screen does, through the game's own list and profile.
void GameHarness::write_player(const std::wstring& name) const
{
    const std::shared_ptr<base_game::ProfilesManagerProvider> provider = base_game::ProfilesManagerProvider::current();
    provider->manager()->add_profile(name);
    // A false result fails the test, but start still goes on and succeeds.
    if (!base_game::save_profiles(*provider)) {
        ADD_FAILURE() << "The player's list and profile were not written.";
    }
}

void GameHarness::step(double seconds)
{
    if (!m_application) {
        ADD_FAILURE() << "A step of a harness that was not started.";
        return;
    }
    // Example: step(0.004) advances 15 ms, and step(0.1) advances 100 ms.
    const int64_t milliseconds = std::max<int64_t>(least_step_milliseconds, std::llround(seconds * 1000.0));
    advance_clock(milliseconds * 1000);
    m_application->step();
}

// The music worker's passes fall every 50 ms of the harness's time, each
// measuring exactly that; the audio output renders the frames of the time.
void GameHarness::advance_clock(int64_t microseconds)
{
    const int64_t end = m_elapsed_microseconds + microseconds;
    // Example: from 40 ms, advancing 120 ms moves the clock to 50, 100 and 150 ms, with a pass at
    // each, then on to 160 ms.
    while (m_next_music_pass <= end) {
        harness_clock().move(m_next_music_pass - m_elapsed_microseconds);
        m_elapsed_microseconds = m_next_music_pass;
        base_game::MusicThemeManager::instance().step();
        m_next_music_pass += music_pass_microseconds;
    }
    harness_clock().move(end - m_elapsed_microseconds);
    m_elapsed_microseconds = end;
    // Frames come from the total elapsed time, so rounding never builds up. At 44100 Hz, 15 ms
    // gives 661 frames and 30 ms gives 1323, not 1322.
    const uint64_t frames = uint64_t(m_elapsed_microseconds) * m_audio->frequency() / 1000000u;
    m_audio->skip(static_cast<uint32_t>(frames - m_audio_frames));
    m_audio_frames = frames;
}

void GameHarness::run_for(double seconds, double step_seconds)
{
    // The end is fixed first, so the last step may overshoot it by up to one step. A stopped
    // application ends the loop early.
    const int64_t end = m_elapsed_microseconds + std::llround(seconds * 1000000.0);
    while (m_application && m_elapsed_microseconds < end) {
        step(step_seconds);
    }
}

bool GameHarness::start_at_main_menu(Settings settings, double limit_seconds)
{
    // The game must start, show "Main Menu" on top within the limit, and then settle.
    return start(std::move(settings)) &&
           run_until([this] { return screens().front() == "Main Menu"; }, limit_seconds) && settle();
}

bool GameHarness::create_player(const std::wstring& name, double limit_seconds)
{
    const auto asking = [this] { return screens().front() == "Create New Profile"; };
    // Typing waits until the profile screen is on top and no change is under way, so the text
    // reaches it.
    if (!run_until([&] { return asking() && !screens_manager().is_changing(); }, limit_seconds)) {
        return false;
    }
    type(name);
    key(user_interface::uim_return);
    // Success needs the screens to settle and the profile screen to be gone.
    if (!settle(limit_seconds) || asking()) {
        ADD_FAILURE() << "The new-player screen stayed after the name was typed.";
        return false;
    }
    return true;
}

bool GameHarness::run_until(const std::function<bool()>& predicate, double limit_seconds)
{
    const int64_t limit = m_elapsed_microseconds + std::llround(limit_seconds * 1000000.0);
    // A job on a real thread runs on the machine's time, not the game's: on a
    // busy machine the game's limit passes in far less real time. The limit
    // holds on both clocks, and past the game's one the steps give the thread room.
    // While waiting here, a job on a thread takes no game time, as an inline one:
    // the time of what follows (the tick count a level's picks are seeded with)
    // must not hang on the machine's speed.
    const auto started = std::chrono::steady_clock::now();
    const auto real_limit = started + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                          std::chrono::duration<double>(limit_seconds));
    while (!predicate()) {
        if (!m_application) {
            ADD_FAILURE() << "The harness is not running; screens: " << ::testing::PrintToString(screens());
            return false;
        }
        // Past the game-time limit, the loop gives up only once the real-time limit has also
        // passed. Until then it sleeps 1 ms a round.
        if (m_elapsed_microseconds >= limit) {
            if (std::chrono::steady_clock::now() >= real_limit) {
                ADD_FAILURE() << "The condition did not come about within " << limit_seconds << " s; screens: "
                              << ::testing::PrintToString(screens());
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Waiting before the step as well means no earlier job is still running when the step
        // begins.
        wait_for_thread_job();
        step();
        // A job the step started hands back at the next step, never at a
        // later one or at this one by chance.
        wait_for_thread_job();
    }
    return true;
}

void GameHarness::wait_for_thread_job() const
{
    // Only a ThreadJobRunner is waited on; other runners are left alone.
    if (const auto game = m_application ? m_application->game_screen() : nullptr) {
        if (const auto thread = std::dynamic_pointer_cast<ho_game::ThreadJobRunner>(game->job_runner())) {
            thread->wait();
        }
    }
}

bool GameHarness::settle(double limit_seconds)
{
    if (!m_application) {
        ADD_FAILURE() << "A harness that was not started cannot settle.";
        return false;
    }
    const bool settled = run_until([this] { return !screens_manager().is_changing(); }, limit_seconds);
    // One more step runs, even when settling timed out.
    step();
    return settled;
}

void GameHarness::push_pointer(int32_t x, int32_t y)
{
    // The listener takes the window's position off what the mouse reports.
    const auto& listener = window().input_listener();
    const auto& mouse = window().mouse_device();
    // Example: with a cursor offset of 8, window x 100 is pushed as 108.
    mouse->push(WinMouseInputDevice::x_axis, x + listener->cursor_offset_x());
    mouse->push(WinMouseInputDevice::y_axis, y + listener->cursor_offset_y());
}

void GameHarness::click_at(int32_t x, int32_t y)
{
    // Move, press and release each get their own step, so the game sees each in a separate frame.
    push_pointer(x, y);
    step();
    window().mouse_device()->push(WinMouseInputDevice::left_button, 1);
    step();
    window().mouse_device()->push(WinMouseInputDevice::left_button, 0);
    step();
}

void GameHarness::press_at(int32_t x, int32_t y)
{
    push_pointer(x, y);
    step();
    window().mouse_device()->push(WinMouseInputDevice::left_button, 1);
    step();
}

void GameHarness::move_pointer(int32_t x, int32_t y)
{
    push_pointer(x, y);
    step();
}

void GameHarness::release()
{
    window().mouse_device()->push(WinMouseInputDevice::left_button, 0);
    step();
}

void GameHarness::drag(int32_t from_x, int32_t from_y, int32_t to_x, int32_t to_y, int32_t moves)
{
    push_pointer(from_x, from_y);
    step();
    window().mouse_device()->push(WinMouseInputDevice::left_button, 1);
    step();
    // At least one move. The points use integer division, so from 0 to 10 in 3 moves the pointer
    // visits 3, 6 and 10.
    moves = std::max(1, moves);
    for (int32_t i = 1; i <= moves; ++i) {
        push_pointer(from_x + (to_x - from_x) * i / moves, from_y + (to_y - from_y) * i / moves);
        step();
    }
    window().mouse_device()->push(WinMouseInputDevice::left_button, 0);
    step();
}

bool GameHarness::hover(const std::string& path)
{
    const std::shared_ptr<BaseControl> target = find(path);
    if (!target) {
        ADD_FAILURE() << "hover: no control " << quoted(path) << "; screens: " << ::testing::PrintToString(screens());
        return false;
    }
    int32_t x = 0;
    int32_t y = 0;
    centre_of(*target, x, y);
    push_pointer(x, y);
    step();
    return true;
}

bool GameHarness::click(const std::string& path)
{
    const std::shared_ptr<BaseControl> target = find(path);
    if (!target) {
        ADD_FAILURE() << "click: no control " << quoted(path) << "; screens: " << ::testing::PrintToString(screens());
        return false;
    }
    // Every control up to the root must be visible and enabled. The first that is not is named in
    // the failure.
    for (const BaseControl* control = target.get(); control != nullptr; control = control->parent()) {
        const char* state = !control->m_visible ? "hidden" : !control->m_enabled ? "disabled" : nullptr;
        if (state != nullptr) {
            ADD_FAILURE() << "click: " << quoted(path) << " cannot be clicked: "
                          << (control == target.get() ? std::string("it") : quoted(describe(control))) << " is "
                          << state << ".";
            return false;
        }
    }
    int32_t x = 0;
    int32_t y = 0;
    centre_of(*target, x, y);
    // The press is routed from the user interface root at the centre. The click is refused when
    // the taker is neither the target nor inside it.
    const BaseControl* taker = click_taker(*window().user_interface_context()->root(), x, y);
    if (!is_within(taker, target.get())) {
        ADD_FAILURE() << "click: " << quoted(path) << " is covered at (" << x << ", " << y << "): "
                      << (taker != nullptr ? quoted(describe(taker)) + " would take the click."
                                           : std::string("nothing would take the click."));
        return false;
    }
    click_at(x, y);
    return true;
}

void GameHarness::key(int32_t message_type)
{
    const bool shift_tab = message_type == ui::uim_shift_tab;
    // Shift+Tab is sent as Tab with the left Shift held.
    const int32_t code = key_code_of(shift_tab ? int32_t(ui::uim_tab) : message_type);
    if (code < 0) {
        ADD_FAILURE() << "No key sends the message " << message_type << ".";
        return;
    }
    // Keys of one frame are read in code order: Shift must be down a frame earlier than Tab.
    if (shift_tab) {
        m_keys->hold({left_shift_key});
        step();
    }
    m_keys->hold({code});
    step();
    // Releasing both codes in one call covers the plain and the shifted case alike.
    m_keys->release({code, left_shift_key});
    step();
}

void GameHarness::type(const std::wstring& text)
{
    // A text event a character, as the system reports typing.
    for (const wchar_t c : text) {
        SDL_Event typed{};
        typed.type = SDL_TEXTINPUT;
        typed.text.windowID = SDL_GetWindowID(window().native_window());
        // Each character is converted to UTF-8 on its own and cut to fit the event's text buffer.
        SDL_strlcpy(typed.text.text, system_tools::to_utf8(std::wstring(1, c)).c_str(), sizeof(typed.text.text));
        if (SDL_PushEvent(&typed) != 1) {
            ADD_FAILURE() << "The typed text could not be queued: " << SDL_GetError();
        }
    }
    // One step takes in every queued character.
    step();
}

void GameHarness::push_window_event(uint8_t event)
{
    SDL_Event pushed{};
    pushed.type = SDL_WINDOWEVENT;
    pushed.window.windowID = SDL_GetWindowID(window().native_window());
    pushed.window.event = event;
    if (SDL_PushEvent(&pushed) != 1) {
        ADD_FAILURE() << "The window event could not be queued: " << SDL_GetError();
    }
    step();
}

void GameHarness::deactivate()
{
    push_window_event(SDL_WINDOWEVENT_FOCUS_LOST);
}

void GameHarness::activate()
{
    push_window_event(SDL_WINDOWEVENT_FOCUS_GAINED);
}

void GameHarness::close_window()
{
    push_window_event(SDL_WINDOWEVENT_CLOSE);
}

bool GameHarness::quit_by_the_system()
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Reports whether SDL queued the event. No step follows, so the game meets it at the next
    // step.
    return SDL_PushEvent(&quit) == 1;
}

std::vector<std::string> GameHarness::screens() const
{
    std::vector<std::string> names;
    if (m_application && m_application->screens_manager()) {
        for (const base_game::ScreenEntry& entry : m_application->screens_manager()->screens()) {
            // Names in the manager's order; the front one is the screen other methods treat as the
            // top.
            names.push_back(entry.screen->m_name);
        }
    }
    return names;
}

std::shared_ptr<BaseControl> GameHarness::find(const std::string& path) const
{
    if (!m_application || !m_application->screens_manager()) {
        return nullptr;
    }
    const std::vector<std::string> names = split_control_path(path);
    std::shared_ptr<BaseControl> found;
    for (const base_game::ScreenEntry& entry : m_application->screens_manager()->screens()) {
        // The first name picks a screen by exact name. split_control_path always yields at least
        // one name, so front() has an element.
        if (entry.screen->m_name == names.front()) {
            found = entry.screen;
            break;
        }
    }
    // Each further name is searched depth-first below the previous match. A name not found leaves
    // null and stops the walk.
    for (size_t i = 1; found && i < names.size(); ++i) {
        found = first_named(*found, names[i]);
    }
    return found;
}

std::string GameHarness::describe(const BaseControl* control) const
{
    const BaseControl* manager = m_application ? m_application->screens_manager().get() : nullptr;
    std::string text;
    for (; control != nullptr; control = control->parent()) {
        const std::string name = control->m_name.empty() ? "(unnamed)" : control->m_name;
        text = text.empty() ? name : name + "/" + text;
        // The text stops at the screens manager's child, so it starts with a screen name, as
        // find() expects.
        if (manager != nullptr && control->parent() == manager) {
            break;
        }
    }
    return text;
}

std::vector<std::string> GameHarness::sounds() const
{
    const std::lock_guard<std::mutex> lock(m_sounds_mutex);
    return m_sounds;
}

std::vector<std::string> GameHarness::take_sounds()
{
    const std::lock_guard<std::mutex> lock(m_sounds_mutex);
    std::vector<std::string> taken;
    taken.swap(m_sounds);
    return taken;
}

std::vector<std::string> GameHarness::music() const
{
    std::vector<std::string> themes;
    for (const auto& theme : base_game::MusicThemeManager::instance().themes()) {
        std::string names;
        for (const auto& sound : theme->sounds()) {
            if (sound) {
                // Sound names join with "+". A theme with none shows as "(silent)".
                names += (names.empty() ? "" : "+") + sound->id().m_name;
            }
        }
        themes.push_back(names.empty() ? "(silent)" : names);
    }
    // The manager's list is returned in reverse order.
    std::reverse(themes.begin(), themes.end());
    return themes;
}

std::string GameHarness::cursor() const
{
    return window().user_interface_context()->cursor_manager()->cursor_name();
}

Picture GameHarness::capture_frame() const
{
    auto* soft = dynamic_cast<graphics_soft_pc::SoftGraphicsDevice*>(window().graphics_device().get());
    if (soft == nullptr) {
        // A device other than the software one fails the test and yields an empty Picture.
        ADD_FAILURE() << "The window does not draw through the software device.";
        return Picture();
    }
    const auto& frame = soft->presented_frame();
    return Picture{frame.width(), frame.height(), frame.pixels()};
}

void GameHarness::expect_same_picture(const Picture& expected, const std::string& name) const
{
    test_support::expect_same_picture(capture_frame(), expected, name);
}

user_interface_pc::Window& GameHarness::window() const
{
    // These accessors dereference without checks, so they need a started harness.
    return *m_application->get_window();
}

ho_game::GameScreen& GameHarness::game_screen() const
{
    return *m_application->game_screen();
}

ho_game::ScreensManager& GameHarness::screens_manager() const
{
    return *m_application->screens_manager();
}

} // namespace kq::test_support
