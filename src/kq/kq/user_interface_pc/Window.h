#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kq/graphics/GraphicsDevice.h"
#include "kq/input_system/InputSystem.h"
#include "kq/input_system_pc/BaseKeyStateSource.h"
#include "kq/input_system_pc/WinKeyboardInputDevice.h"
#include "kq/input_system_pc/WinMouseInputDevice.h"
#include "kq/render_system/RenderContext.h"
#include "kq/user_interface/BaseControl.h"
#include "kq/user_interface/SimpleUserInterfaceRenderer.h"
#include "kq/user_interface/UserInterfaceContext.h"
#include "kq/user_interface_pc/DLLLoader.h"
#include "kq/user_interface_pc/WindowEventTranslator.h"
#include "kq/user_interface_pc/WindowsUserInterfaceInputEventListener.h"
#include "kq/window/BaseWindow.h"

struct SDL_Window;
union SDL_Event;

namespace kq::user_interface_pc {

class WindowFrame;

// The game's only window: the native window, the graphics device loaded from
// its library, the render context, the user-interface context with its
// renderer and control tree, the input system whose listener turns keys,
// mouse and typed text into messages, and one frame of update and drawing.
// Main thread only. A close request (the close button) runs the on-close
// callback, a quit request of the system the on-system-quit callback (the
// on-close one when that is not set); neither takes the window away.
// close() hides it and the destructor destroys it, after the device has been
// released.
class Window : public window::BaseWindow
{
public:
    using CloseCallback = std::function<void()>;

    // Frame style flags: which parts of the drawn window frame are shown.
    enum FrameStyle : uint32_t
    {
        fs_borders = 0x4,
        fs_resizable_borders = 0x8,
        fs_header = 0x10,
        fs_maximize_button = 0x20,
        fs_minimize_button = 0x40,
        fs_close_button = 0x80,
    };

    // Show states, written by the frame buttons.
    static constexpr int show_normal = 0;
    static constexpr int show_maximized = 1;
    static constexpr int show_minimized = 2;

    // The device comes from the libraries beside the executable.
    explicit Window(const std::wstring& title);
    // The device comes from these libraries (absolute paths), preferred first.
    Window(const std::wstring& title, std::vector<std::string> device_libraries);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool pump_messages() override;
    // False when the native window or the graphics device cannot be made;
    // the first shows a message box.
    bool init() override;
    // One frame of input and user-interface work; nothing while not open.
    void update();
    // Draws one frame; nothing while not open.
    void render();

    void minimize() override;
    void maximize() override;
    void close() override;
    void apply_size() override;
    void apply_position() override;
    void on_activation_changed() override;
    bool set_fullscreen(bool fullscreen) override;
    void set_client_size(int width, int height) override;

    virtual void on_after_update();

    // Set by the creator before init.
    void set_position(int x, int y) override;
    void set_size(int width, int height) override;
    void set_frame_style(uint32_t flags) { m_frame_style = flags; }
    void set_show_state(int state) { m_show_state = state; }
    int show_state() const { return m_show_state; }
    // Where the keyboard is read; SDL's keyboard unless set before init.
    void set_key_state_source(std::shared_ptr<input_system_pc::BaseKeyStateSource> source)
    {
        m_key_state_source = std::move(source);
    }
    // What frees the native cursors before the window's video goes: the
    // platform cursor system's unless set. A headless driver makes none, so
    // only a stand-in shows when it runs.
    void set_cursor_release(std::function<void()> release) { m_release_cursors = std::move(release); }

    void set_open(bool open) { m_open = open; }
    bool is_open() const { return m_open; }
    bool is_active() const { return m_active; }
    void set_on_close(CloseCallback callback) { m_on_close = std::move(callback); }
    void set_on_system_quit(CloseCallback callback) { m_on_system_quit = std::move(callback); }

    int x() const override { return m_x; }
    int y() const override { return m_y; }
    int width() const override { return m_width; }
    int height() const override { return m_height; }
    const std::wstring& title() const { return m_title; }
    SDL_Window* native_window() const { return m_native_window; }
    const std::shared_ptr<graphics::GraphicsDevice>& graphics_device() const { return m_graphics_device; }
    const std::shared_ptr<render_system::RenderContext>& render_context() const { return m_render_context; }
    // Empty before init.
    const std::shared_ptr<user_interface::UserInterfaceContext>& user_interface_context() const
    {
        return m_user_interface_context;
    }
    // "client", the parent of the game's controls: first child of the root.
    const std::shared_ptr<user_interface::BaseControl>& client_control() const { return m_client_control; }
    user_interface::SimpleUserInterfaceRenderer* renderer() const { return m_renderer.get(); }
    // The drawn frame's border, header and buttons; null before init.
    WindowFrame* frame() const { return m_frame.get(); }
    // Empty before init.
    const std::shared_ptr<WindowsUserInterfaceInputEventListener>& input_listener() const { return m_input_listener; }
    // Where the window pushes the mouse and the typed characters; tests push
    // there too. Empty before init.
    const std::shared_ptr<input_system_pc::WinMouseInputDevice>& mouse_device() const { return m_mouse_device; }
    const std::shared_ptr<input_system_pc::WinKeyboardInputDevice>& character_keyboard_device() const
    {
        return m_character_keyboard_device;
    }

    // The frame period of update: 1/70 s.
    static const float frame_period;

private:
    bool create_native_window();
    void centre_on_work_area();
    bool load_graphics_device();
    void window_procedure(const SDL_Event& event);
    void dispatch_at_once(int32_t message_type);
    void create_input();
    void forward_input(const SDL_Event& event);
    void create_frame_controls();
    void layout_frame_controls(int width, int height);
    void release_graphics_device();
    void destroy_native_window();

    SDL_Window* m_native_window = nullptr;
    bool m_video_initialised = false;
    uint32_t m_frame_style = 0;
    int m_width = 0;
    int m_height = 0;
    int m_x = 0;
    int m_y = 0;
    bool m_open = false;
    int m_show_state = show_normal;
    bool m_active = true;
    std::shared_ptr<user_interface::UserInterfaceContext> m_user_interface_context;
    std::shared_ptr<render_system::RenderContext> m_render_context;
    std::shared_ptr<graphics::GraphicsDevice> m_graphics_device;
    std::unique_ptr<user_interface::SimpleUserInterfaceRenderer> m_renderer;
    std::unique_ptr<input_system::InputSystem> m_input_system;
    std::shared_ptr<WindowsUserInterfaceInputEventListener> m_input_listener;
    std::wstring m_title;
    std::shared_ptr<user_interface::BaseControl> m_client_control;
    std::unique_ptr<WindowFrame> m_frame;
    CloseCallback m_on_close;
    CloseCallback m_on_system_quit;
    std::shared_ptr<DLLLoader> m_library_loader;
    std::shared_ptr<input_system_pc::WinMouseInputDevice> m_mouse_device;
    std::shared_ptr<input_system_pc::WinKeyboardInputDevice> m_character_keyboard_device;
    std::shared_ptr<input_system_pc::BaseKeyStateSource> m_key_state_source;
    std::function<void()> m_release_cursors;
    // As the last key event left them: a frame may hold text typed before a
    // modifier went down or after it came up.
    input_system_pc::BaseKeyStateSource::Modifiers m_typing_modifiers;
    std::vector<std::string> m_device_libraries;
    WindowEventTranslator m_translator{0};
};

} // namespace kq::user_interface_pc
