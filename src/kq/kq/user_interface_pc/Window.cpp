/*
 * A top-level window built on SDL. It owns the native window, the graphics device loaded from a
 * list of libraries, the render and user-interface contexts, the input system and the drawn frame
 * controls. init builds these in dependency order. pump_messages drains SDL events: each becomes a
 * user-interface message, a close or quit request, or input for the devices. Each frame, update
 * waits on the frame limiter and advances the devices, controllers, control tree and cursor, and
 * render draws the tree. The destructor tears everything down in reverse, releasing cursors before
 * SDL's video subsystem quits.
 */
#include "kq/user_interface_pc/Window.h"

#include <algorithm>
#include <utility>

#include <SDL.h>

#include "kq/application_pc/SdlMessageBox.h"
#include "kq/graphics/DeviceCodes.h"
#include "kq/graphics/GraphicsDeviceContext.h"
#include "kq/input_system/InputContext.h"
#include "kq/input_system_pc/DXKeyboardInputDevice.h"
#include "kq/input_system_pc/SdlKeyStateSource.h"
#include "kq/low_level_logic/NamedId.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/system_tools/FrameLimiter.h"
#include "kq/system_tools/Utf8.h"
#include "kq/user_interface/CursorManager.h"
#include "kq/user_interface/UserInterfaceMessage.h"
#include "kq/user_interface_pc/GraphicsDeviceLoader.h"
#include "kq/user_interface_pc/SdlNativeCursors.h"
#include "kq/user_interface_pc/TypedTextFilter.h"
#include "kq/user_interface_pc/WindowFrame.h"
#include "kq/user_interface_pc/WindowFrameLayout.h"

namespace kq::user_interface_pc {

namespace {

const char* const error_caption = "Error!";
const char* const video_failed_text = "Registering window class failed!";
const char* const window_failed_text = "Creating window failed!";

// The contexts whose resources live on a device, unloaded in this order
// (materials and effects hold shaders and textures).
const char* const device_resource_types[] = {"rt_material", "rt_effect", "rt_pixel_shader", "rt_vertex_shader",
                                             "rt_texture"};

void show_error(const char* text)
{
    application_pc::SdlMessageBox().show(error_caption, text);
}

} // namespace

// This is 70 frames a second, about 14.3 ms, and is passed to the frame limiter on every update.
const float Window::frame_period = 1.0f / 70.0f;

Window::Window(const std::wstring& title)
    : Window(title, GraphicsDeviceLoader::default_device_libraries())
{
}

// m_release_cursors is called in destroy_native_window before SDL video quits, so the static
// cursor system frees its native cursors while SDL can still take them.
Window::Window(const std::wstring& title, std::vector<std::string> device_libraries)
    : m_title(title)
    , m_release_cursors(release_platform_cursors)
    , m_device_libraries(std::move(device_libraries))
{
}

Window::~Window()
{
    // The tree goes with the context, then the frame controls, before the
    // renderer that draws them and the device their renderables draw on.
    m_client_control.reset();
    m_user_interface_context.reset();
    m_frame.reset();
    m_renderer.reset();
    m_render_context.reset();
    // The device is released while the library it was loaded through is still held.
    release_graphics_device();
    m_library_loader.reset();
    m_character_keyboard_device.reset();
    m_mouse_device.reset();
    m_on_close = nullptr;
    m_on_system_quit = nullptr;
    // Nothing posts any more, so the listener may outlive the context it serves.
    m_input_listener.reset();
    m_input_system.reset();
    m_key_state_source.reset();
    // The native window goes last, after everything that could use it or SDL video.
    destroy_native_window();
}

// This only stores the position; apply_position sends it to the native window.
void Window::set_position(int x, int y)
{
    m_x = x;
    m_y = y;
}

// This only stores the size; apply_size sends it and lays the controls out again.
void Window::set_size(int width, int height)
{
    m_width = width;
    m_height = height;
}

// If the window or the device fails, no context, renderer, input or frame control is made. The
// methods below check for each before use, and a native window already made stays until
// destruction.
bool Window::init()
{
    if (!create_native_window()) {
        return false;
    }
    if (!load_graphics_device()) {
        return false;
    }
    m_render_context = std::make_shared<render_system::RenderContext>(m_graphics_device);
    m_user_interface_context = std::make_shared<user_interface::UserInterfaceContext>(m_render_context);
    m_renderer = std::make_unique<user_interface::SimpleUserInterfaceRenderer>(m_user_interface_context.get());
    // Input comes after the user-interface context because the listener is given that context.
    create_input();
    create_frame_controls();
    layout_frame_controls(m_width, m_height);
    return true;
}

// Devices in the order a frame reads them: keys, mouse, typed characters.
void Window::create_input()
{
    m_input_system = std::make_unique<input_system::InputSystem>();
    // A key state source set beforehand is kept; one is made for the native window only when none
    // exists.
    if (!m_key_state_source) {
        m_key_state_source = std::make_shared<input_system_pc::SdlKeyStateSource>(m_native_window);
    }
    m_input_system->add_device(std::make_shared<input_system_pc::DXKeyboardInputDevice>(m_key_state_source));
    m_mouse_device = std::make_shared<input_system_pc::WinMouseInputDevice>();
    m_input_system->add_device(m_mouse_device);
    m_character_keyboard_device = std::make_shared<input_system_pc::WinKeyboardInputDevice>();
    m_input_system->add_device(m_character_keyboard_device);
    // Without an input context there is no listener, so mouse input reaches no control and no
    // cursor offset is set.
    if (const auto input_context = m_input_system->create_context(0)) {
        m_input_listener = std::make_shared<WindowsUserInterfaceInputEventListener>(m_user_interface_context.get());
        WindowsUserInterfaceInputEventListener::subscribe_mouse_inputs(m_input_listener, *input_context);
    }
    // This enables the SDL_TEXTINPUT events that forward_input passes to the character keyboard.
    SDL_StartTextInput();
}

// Each is added last under the root: "client", then the drawn frame.
void Window::create_frame_controls()
{
    m_client_control = std::make_shared<user_interface::BaseControl>("client", m_user_interface_context.get());
    m_user_interface_context->root()->add_child(m_client_control);
    m_frame = std::make_unique<WindowFrame>(m_user_interface_context.get(), *this);
}

// The client area inside the drawn frame, and the root over the whole window.
void Window::layout_frame_controls(int width, int height)
{
    // Before init there are no controls, so a resize does nothing.
    if (!m_user_interface_context) {
        return;
    }
    const float w = float(width);
    const float h = float(height);
    m_frame->layout(m_frame_style, w, h);
    // The client rectangle comes from the same style and size the frame was just laid out with.
    const WindowFrameLayout::Piece client = WindowFrameLayout::compute(m_frame_style, w, h).client;
    m_client_control->set_position(client.x, client.y);
    m_client_control->m_width = client.width;
    m_client_control->m_height = client.height;
    m_client_control->notify_size_changed();

    const std::shared_ptr<user_interface::BaseControl>& root = m_user_interface_context->root();
    root->set_position(0, 0);
    root->m_width = w;
    root->m_height = h;
    root->notify_size_changed();
    if (m_input_listener) {
        // The listener's cursor offset is set to the stored window position.
        m_input_listener->set_cursor_offset(m_x, m_y);
    }
}

bool Window::create_native_window()
{
    // A click on the close button must stay a close request of this window,
    // not also a request to end the program.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // On failure m_video_initialised stays false, so pump_messages polls nothing and destruction
    // does not quit video.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        show_error(video_failed_text);
        return false;
    }
    m_video_initialised = true;
    // A device that presents through the window surface: on X11 straight
    // through shared memory, not through an OpenGL texture that a machine
    // without a graphics card renders in software at many times the cost.
    // Other drivers may have no surface without that texture, and the
    // environment's choice stands.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && SDL_strcmp(driver, "x11") == 0) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    // The window is first centred on display 0 and then moved onto the work area.
    m_native_window = SDL_CreateWindow(system_tools::to_utf8(m_title).c_str(), SDL_WINDOWPOS_CENTERED_DISPLAY(0),
                                       SDL_WINDOWPOS_CENTERED_DISPLAY(0), m_width, m_height, SDL_WINDOW_SHOWN);
    // Video stays initialised here and is quit in destroy_native_window.
    if (m_native_window == nullptr) {
        show_error(window_failed_text);
        return false;
    }
    // The translator is bound to this window's id.
    m_translator = WindowEventTranslator(SDL_GetWindowID(m_native_window));
    centre_on_work_area();
    return true;
}

// Centred on the primary display's work area, frame included where the
// system tells its size.
void Window::centre_on_work_area()
{
    // Adding left and top back places the client area so the whole outer window is centred. For
    // example, a work area of 1920 by 1040 at 0,0 with an 800 by 600 client and borders of top 30
    // and 1 elsewhere gives an outer size of 802 by 631. That puts the client at x = (1920 − 802)
    // / 2 + 1 = 560 and y = (1040 − 631) / 2 + 30 = 234, with integer division.
    SDL_Rect work{};
    if (SDL_GetDisplayUsableBounds(0, &work) != 0) {
        // Without usable bounds the window stays where SDL created it.
        return;
    }
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    if (SDL_GetWindowBordersSize(m_native_window, &top, &left, &bottom, &right) != 0) {
        // Unknown borders count as none, so the client area alone is centred.
        top = left = bottom = right = 0;
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(m_native_window, &width, &height);
    const int outer_width = width + left + right;
    const int outer_height = height + top + bottom;
    SDL_SetWindowPosition(m_native_window, work.x + (work.w - outer_width) / 2 + left,
                          work.y + (work.h - outer_height) / 2 + top);
}

bool Window::load_graphics_device()
{
    auto registry = std::make_shared<graphics::GraphicsDeviceContext>();
    // A new device registry is made current before loading, and the loaded device is added to it.
    graphics::GraphicsDeviceContext::set_current(registry);

    graphics::GraphicsDeviceSettings settings;
    settings.m_width = m_width;
    settings.m_height = m_height;
    settings.m_window = m_native_window;

    GraphicsDeviceLoader loader(m_device_libraries);
    if (!loader.load(registry.get(), settings)) {
        // On failure the registry stays current with no device in it, and no library or device is
        // kept.
        return false;
    }
    m_library_loader = loader.library();
    m_graphics_device = loader.device();
    registry->add_device(m_graphics_device.get());
    // Every component of the device's m_color is set to 0.
    std::fill(std::begin(m_graphics_device->m_color), std::end(m_graphics_device->m_color), 0.0f);
    return true;
}

bool Window::pump_messages()
{
    // This returns true in every case; closing and quitting arrive through the callbacks.
    if (!m_video_initialised) {
        return true;
    }
    SDL_Event event;
    // Each call drains every queued event.
    while (SDL_PollEvent(&event) != 0) {
        window_procedure(event);
    }
    return true;
}

void Window::window_procedure(const SDL_Event& event)
{
    const WindowEventTranslator::Result result = m_translator.translate(event);
    switch (result.action) {
    case WindowEventTranslator::Action::user_interface_message:
        dispatch_at_once(result.message_type);
        break;
    case WindowEventTranslator::Action::close_request:
        if (m_on_close) {
            m_on_close();
        }
        break;
    // Without a quit handler, a system quit falls back to the close handler, so quitting still
    // closes the window.
    case WindowEventTranslator::Action::system_quit_request:
        if (m_on_system_quit) {
            m_on_system_quit();
        } else if (m_on_close) {
            m_on_close();
        }
        break;
    // Only events the translator leaves alone reach the input devices.
    case WindowEventTranslator::Action::none:
        forward_input(event);
        break;
    }
}

// Mouse motion and the left and right buttons to the mouse device, typed
// text to the character keyboard. Keys are read from their state each frame;
// their events only tell which modifiers the text that follows was typed with.
void Window::forward_input(const SDL_Event& event)
{
    // Before create_input there are no devices, and events are dropped.
    if (!m_mouse_device || !m_character_keyboard_device) {
        return;
    }
    const uint32_t window_id = SDL_GetWindowID(m_native_window);
    // Events of other windows are skipped by id, except key events, whose modifiers are recorded
    // whatever window they belong to.
    switch (event.type) {
    case SDL_MOUSEMOTION:
        if (event.motion.windowID == window_id) {
            m_mouse_device->push(input_system_pc::WinMouseInputDevice::x_axis, event.motion.x);
            m_mouse_device->push(input_system_pc::WinMouseInputDevice::y_axis, event.motion.y);
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.windowID == window_id) {
            // 1 for down and 0 for up; buttons other than left and right are ignored.
            const int32_t down = event.type == SDL_MOUSEBUTTONDOWN ? 1 : 0;
            if (event.button.button == SDL_BUTTON_LEFT) {
                m_mouse_device->push(input_system_pc::WinMouseInputDevice::left_button, down);
            } else if (event.button.button == SDL_BUTTON_RIGHT) {
                m_mouse_device->push(input_system_pc::WinMouseInputDevice::right_button, down);
            }
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        m_typing_modifiers = input_system_pc::SdlKeyStateSource::modifiers_of(event.key.keysym.mod);
        break;
    case SDL_TEXTINPUT:
        if (event.text.windowID == window_id) {
            for (const uint16_t unit : TypedTextFilter::units(event.text.text, m_typing_modifiers)) {
                m_character_keyboard_device->push(unit);
            }
        }
        break;
    default:
        break;
    }
}

void Window::dispatch_at_once(int32_t message_type)
{
    if (m_user_interface_context) {
        m_user_interface_context->dispatcher().dispatch(user_interface::UserInterfaceMessage(message_type));
    }
}

void Window::update()
{
    // Nothing happens while m_open is false; render checks it too.
    if (!m_open) {
        return;
    }
    // The step the limiter returns drives the controllers and the tree.
    const float time_step = system_tools::FrameLimiter::instance().wait(frame_period);
    // The listener dispatches what the devices post.
    if (m_input_system) {
        m_input_system->update_devices();
    }
    if (m_user_interface_context) {
        user_interface::UserInterfaceContext& context = *m_user_interface_context;
        context.update_controllers(time_step);
        context.root()->update_tree(time_step);
        // The cursor control is updated last, from the context's cursor position after the tree
        // has moved.
        context.cursor_manager()->update_cursor_control(context.m_cursor_x, context.m_cursor_y);
    }
    // Empty here and called at the end of every update that runs.
    on_after_update();
}

void Window::on_after_update()
{
}

void Window::render()
{
    if (!m_open || !m_graphics_device) {
        return;
    }
    graphics::GraphicsDevice& device = *m_graphics_device;
    // A device that is not ready is restored before anything is cleared or drawn.
    if (!device.is_ready()) {
        device.restore();
    }
    device.clear(graphics::cf_target | graphics::cf_z_buffer | graphics::cf_stencil, 1.0f, 0);
    device.begin_scene();
    // m_in_scene is true exactly between begin_scene and end_scene.
    device.m_in_scene = true;
    if (m_renderer) {
        m_renderer->prepare();
        m_renderer->render(m_render_context.get());
    }
    device.end_scene();
    device.m_in_scene = false;
    device.present();
}

void Window::minimize()
{
    if (m_native_window != nullptr) {
        SDL_MinimizeWindow(m_native_window);
    }
}

// Fills the primary display's full bounds, not its work area. The stored position and size are
// updated first, so later layouts use them.
void Window::maximize()
{
    SDL_Rect screen{};
    if (m_native_window == nullptr || SDL_GetDisplayBounds(0, &screen) != 0) {
        return;
    }
    m_x = 0;
    m_y = 0;
    apply_position();
    m_width = screen.w;
    m_height = screen.h;
    apply_size();
}

// The window is only hidden; it is destroyed in the destructor.
void Window::close()
{
    if (m_native_window != nullptr) {
        SDL_HideWindow(m_native_window);
    }
}

void Window::apply_size()
{
    if (m_native_window != nullptr) {
        SDL_SetWindowSize(m_native_window, m_width, m_height);
    }
    // Layout runs even without a native window, using the stored size.
    layout_frame_controls(m_width, m_height);
}

void Window::apply_position()
{
    if (m_native_window != nullptr) {
        SDL_SetWindowPosition(m_native_window, m_x, m_y);
    }
    // This keeps the listener's cursor offset in step with the window's new position.
    if (m_input_listener) {
        m_input_listener->set_cursor_offset(m_x, m_y);
    }
}

void Window::on_activation_changed()
{
    // m_active is set before this is called. On activation a minimized window is restored and
    // raised; on deactivation key repeat stops, so a key held when focus left does not go on
    // repeating.
    if (m_active) {
        if (m_native_window != nullptr) {
            if (m_show_state == show_minimized) {
                SDL_RestoreWindow(m_native_window);
            }
            SDL_RaiseWindow(m_native_window);
        }
    } else if (m_input_listener) {
        m_input_listener->stop_key_repeat();
    }
    if (m_frame) {
        m_frame->set_active(m_active);
    }
}

// The device switches the display mode (and with it the window's frame);
// the window puts itself back at its size and place when it is windowed again.
bool Window::set_fullscreen(bool fullscreen)
{
    // Fails without a native window or a device.
    if (m_native_window == nullptr || !m_graphics_device) {
        return false;
    }
    m_graphics_device->set_windowed(!fullscreen);
    // False when the device did not reach the requested mode.
    if (m_graphics_device->m_fullscreen != fullscreen) {
        return false;
    }
    if (!fullscreen) {
        // Back in windowed mode, the stored size is applied and the window is centred again.
        SDL_SetWindowSize(m_native_window, m_width, m_height);
        centre_on_work_area();
    }
    return true;
}

void Window::set_client_size(int width, int height)
{
    // The stored size stays: returning to windowed mode restores it.
    if (m_user_interface_context) {
        const std::shared_ptr<user_interface::BaseControl>& root = m_user_interface_context->root();
        root->m_width = float(width);
        root->m_height = float(height);
        root->notify_size_changed();
    }
    if (m_graphics_device) {
        m_graphics_device->resize(width, height);
    }
    if (m_native_window != nullptr) {
        SDL_SetWindowSize(m_native_window, width, height);
    }
}

// Unloads this device's resources from each listed context by its registry index, removes the
// device from the current registry, then releases and drops it. Without a device nothing happens.
void Window::release_graphics_device()
{
    if (!m_graphics_device) {
        return;
    }
    const uint8_t index = m_graphics_device->m_registry_index;
    if (const auto manager = resource_manager::ResourceContextManager::current()) {
        for (const char* type : device_resource_types) {
            // A context that does not exist is skipped.
            if (const auto context = manager->contexts().find(low_level_logic::NamedId(type))) {
                context->unload_device(index);
            }
        }
    }
    if (const auto registry = graphics::GraphicsDeviceContext::current()) {
        registry->remove_device(m_graphics_device.get());
    }
    m_graphics_device->release();
    m_graphics_device.reset();
}

void Window::destroy_native_window()
{
    // The window goes before the cursors are released and video quits.
    if (m_native_window != nullptr) {
        SDL_DestroyWindow(m_native_window);
        m_native_window = nullptr;
    }
    if (m_video_initialised) {
        // Cursors are released only when video was initialised, and always before it quits.
        if (m_release_cursors) {
            m_release_cursors();
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_video_initialised = false;
    }
}

} // namespace kq::user_interface_pc
