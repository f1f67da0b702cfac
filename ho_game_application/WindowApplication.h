#pragma once

#include <array>
#include <memory>
#include <string>

#include "kq/application/BaseApplication.h"
#include "kq/application/BaseMessageBox.h"
#include "kq/application/WindowLayout.h"
#include "kq/resource_manager/GameResourceStreamManager.h"
#include "kq/resource_manager/ResourcePathManager.h"
#include "kq/sound_system_dx8_pc/DX8SoundDevice.h"
#include "kq/user_interface/BaseControl.h"
#include "kq/user_interface_pc/Window.h"

namespace kq::base_game {
class ProfilesManagerProvider;
}

namespace kq::ho_game {
class BaseJobRunner;
class GameScreen;
class ScreensManager;
} // namespace kq::ho_game

namespace kq::ho_game_application {

// The game's application object: builds every service in one fixed order,
// runs one frame per step, lays the design area out on the window or the
// screen, and tears everything down in a fixed order.
class WindowApplication : public application::BaseApplication
{
public:
    // Nothing is built before init. The message box tells the user why the
    // game cannot start.
    WindowApplication(const std::wstring& title, int width, int height, application::BaseMessageBox& message_box);
    ~WindowApplication() override;
    WindowApplication(const WindowApplication&) = delete;
    WindowApplication& operator=(const WindowApplication&) = delete;

    // False when the window cannot be made or there is no per-user folder
    // for the saves; every other failure throws.
    bool init() override;
    void shutdown() override;
    void step() override;
    // True while the window exists and is open.
    bool is_running() override;
    // Null before init.
    virtual user_interface_pc::Window* get_window();
    // Null before init.
    const std::shared_ptr<sound_system_dx8_pc::DX8SoundDevice>& sound_device() const { return m_sound_device; }

    // Windowed at the application's size, or full screen at the display size
    // the graphics device picks, letterboxed. A switch to full screen that
    // the system refuses falls back to the windowed layout.
    void apply_layout(bool fullscreen);
    // Ends the main loop after the current frame.
    void quit();

    // The layout applied last (windowed at the application's size before any).
    const application::WindowLayout& layout() const { return m_layout; }

    // The letterbox bars: left, right, top, bottom.
    enum BorderSide
    {
        border_left,
        border_right,
        border_top,
        border_bottom,
    };
    using BorderControls = std::array<std::shared_ptr<user_interface::BaseControl>, 4>;
    // Empty before init.
    const BorderControls& border_controls() const { return m_border_controls; }
    // "scaled", the parent of the whole game in the 1024 x 768 design area.
    const std::shared_ptr<user_interface::BaseControl>& scaled_root() const { return m_scaled_root; }
    // The controller of the play-through, the screens manager's first screen; empty before init.
    const std::shared_ptr<ho_game::GameScreen>& game_screen() const { return m_game_screen; }
    // The game's screen stack, last child of "scaled"; empty before init.
    const std::shared_ptr<ho_game::ScreensManager>& screens_manager() const { return m_screens_manager; }
    // Where the game screen runs its loading jobs; empty before init.
    const std::shared_ptr<ho_game::BaseJobRunner>& job_runner() const { return m_job_runner; }

protected:
    // The window of the initialisation, not yet initialised.
    virtual std::shared_ptr<user_interface_pc::Window> make_window(const std::wstring& title);
    // The sound device for the open window, with 3D sound.
    virtual std::shared_ptr<sound_system_dx8_pc::DX8SoundDevice> make_sound_device(void* native_window);
    // The runner of the game screen's loading jobs, made before the game
    // screen: a thread per job.
    virtual std::shared_ptr<ho_game::BaseJobRunner> make_job_runner();
    // The controller of the play-through, at the design area's size.
    virtual std::shared_ptr<ho_game::GameScreen> make_game_screen(user_interface::UserInterfaceContext* context,
                                                                  float width, float height);

private:
    void mount_archives();
    bool add_resource_folders();
    void create_resource_context_manager();
    void register_resource_contexts();
    void load_dictionary();
    bool open_window();
    void create_fonts_manager();
    void create_border_controls();
    void create_sound_device();
    void apply_cursor_mode();
    void create_scaled_root();
    void create_game_screen();
    void set_close_handler();
    void load_profiles();
    void bind_game_screen_callbacks();
    void create_screens_manager();
    void apply_fullscreen_option();
    void apply_volumes();
    void place_controls(const application::WindowLayout& layout);

    std::shared_ptr<user_interface_pc::Window> m_window;
    std::shared_ptr<sound_system_dx8_pc::DX8SoundDevice> m_sound_device;
    BorderControls m_border_controls;
    std::wstring m_title;
    int m_x = 0;
    int m_y = 0;
    int m_width;
    int m_height;
    std::shared_ptr<user_interface::BaseControl> m_scaled_root;
    resource_manager::ResourcePathManager m_path_manager;
    std::shared_ptr<ho_game::BaseJobRunner> m_job_runner;
    std::shared_ptr<ho_game::GameScreen> m_game_screen;
    std::shared_ptr<ho_game::ScreensManager> m_screens_manager;
    std::shared_ptr<resource_manager::GameResourceStreamManager> m_stream_manager;
    application::BaseMessageBox& m_message_box;
    application::WindowLayout m_layout;
    // Held from the destruction on, when the program no longer holds it: the
    // shutdown reads what the saves told the player.
    std::shared_ptr<base_game::ProfilesManagerProvider> m_closing_profiles;
};

} // namespace kq::ho_game_application
