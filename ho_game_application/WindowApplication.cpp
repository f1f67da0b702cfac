#include "ho_game_application/WindowApplication.h"

#include <algorithm>
#include <utility>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/flow/ScreensManager.h"
#include "ho_game/flow/ThreadJobRunner.h"
#include "ho_game/menus/UnsavedProgressDialog.h"
#include "kq/Exception.h"
#include "kq/application/LinkFile.h"
#include "kq/application/SaveReport.h"
#include "kq/application_pc/UserDataFolder.h"
#include "kq/base_game/AnimationResourceContext.h"
#include "kq/base_game/BlackRectangleRenderable.h"
#include "kq/base_game/DictionarySourceResourceContext.h"
#include "kq/base_game/EffectSounds.h"
#include "kq/base_game/FontsManager.h"
#include "kq/base_game/GameResourceTypes.h"
#include "kq/base_game/LevelDescResourceContext.h"
#include "kq/base_game/MusicThemeManager.h"
#include "kq/base_game/OptionsBoolParameter.h"
#include "kq/base_game/OptionsCache.h"
#include "kq/base_game/OptionsFile.h"
#include "kq/base_game/OptionsFloatParameter.h"
#include "kq/base_game/OptionsResourceContext.h"
#include "kq/base_game/OptionsStringParameter.h"
#include "kq/base_game/ProfilesManager.h"
#include "kq/base_game/ProfilesManagerProvider.h"
#include "kq/base_game/ProfilesResourceContext.h"
#include "kq/base_game/SelectionMaskResourceContext.h"
#include "kq/base_game_pc/FreeTypeFontRasterizer.h"
#include "kq/file_system/FileSystemManager.h"
#include "kq/file_system_pc/ExecutableFolder.h"
#include "kq/file_system_pc/PCZipFileSystem.h"
#include "kq/graphics/GraphicsDeviceContext.h"
#include "kq/graphics/ShaderResourceContext.h"
#include "kq/graphics/TextureResourceContext.h"
#include "kq/low_level_logic/NamedId.h"
#include "kq/render_system/EffectResourceContext.h"
#include "kq/render_system/FontResourceContext.h"
#include "kq/render_system/MaterialResourceContext.h"
#include "kq/render_system/TrueTypeFontResourceContext.h"
#include "kq/resource_manager/DummyResourceContext.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/resource_manager/SegmentSizeResourceContext.h"
#include "kq/sound_system/SoundResourceContext.h"
#include "kq/sound_system_dx8_pc/DX8SoundDevice.h"
#include "kq/system_tools/TimerRegistry.h"
#include "kq/system_tools/Utf8.h"
#include "kq/user_interface/UserInterfaceContext.h"
#include "kq/user_interface_pc/DisplayLossHandler.h"

namespace kq::ho_game_application {

namespace {

using application::WindowLayout;
using low_level_logic::NamedId;
using user_interface::BaseControl;

const wchar_t* const archive_scheme = L"zip";
const wchar_t* const data_folder = L"data/";
const char* const error_caption = "Error!";

// The application's window shows no part of the drawn frame but the close
// button, which needs the header: the native caption serves.
constexpr uint32_t frame_style = user_interface_pc::Window::fs_close_button;

const char* const border_names[] = {"client_border_l", "client_border_r", "client_border_t", "client_border_b"};

// Positions and sizes as the layout computed them, unrounded.
void place(BaseControl& control, const WindowLayout::Area& area)
{
    control.set_position(area.x, area.y);
    control.m_width = area.width;
    control.m_height = area.height;
    control.notify_size_changed();
}

// An empty bar still draws its corners, a pixel over the game: it is hidden.
void place_bar(BaseControl& bar, const WindowLayout::Area& area)
{
    place(bar, area);
    bar.m_visible = area.width > 0.0f && area.height > 0.0f;
}

void set_scale(BaseControl& control, float scale)
{
    control.set_transform(BaseControl::Matrix(scale, 0, 0, 0, 0, scale, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1));
}

// Contexts whose resources live on the sound device (index 0), unloaded at
// shutdown once the music thread has stopped.
const char* const sound_resource_types[] = {"rt_sound_2d", "rt_streamed_sound_2d", "rt_sound_3d",
                                            "rt_streamed_sound_3d", "rt_layered_animation"};

std::shared_ptr<base_game::OptionsFile> config_options()
{
    return base_game::options_file(base_game::options_cache(), "config");
}

} // namespace

WindowApplication::WindowApplication(const std::wstring& title, int width, int height,
                                     application::BaseMessageBox& message_box)
    : m_title(title)
    , m_width(width)
    , m_height(height)
    , m_message_box(message_box)
    , m_layout(WindowLayout::compute(false, width, height))
{
}

WindowApplication::~WindowApplication()
{
    // The manager and the control tree also hold the game screen, so it is
    // not destroyed here: its loading job must end before the device goes.
    if (m_game_screen) {
        m_game_screen->wait_for_job();
    }
    user_interface_pc::DisplayLossHandler::install({});
    // The profiles list must not keep a pointer to a game screen that goes.
    m_closing_profiles = base_game::ProfilesManagerProvider::current();
    const auto& profiles = m_closing_profiles;
    if (profiles && m_game_screen && profiles->manager()->owner() == m_game_screen.get()) {
        base_game::ProfilesManagerProvider::set_current(nullptr);
    }
    // Only the references go: the control tree itself goes with the window.
    m_game_screen.reset();
    m_job_runner.reset();
    m_screens_manager.reset();
    m_scaled_root.reset();
    for (auto& border : m_border_controls) {
        border.reset();
    }
    m_window.reset();
    graphics::GraphicsDeviceContext::set_current(nullptr);
    shutdown();
    m_sound_device.reset();
    // The current resource context manager and fonts manager stay: they are
    // the process's, and the stream manager keeps its own folder table.
}

// Every step has its place; the steps whose services later parts of the
// game bring are named and empty until then.
bool WindowApplication::init()
{
    mount_archives();                   // 1. archive file system "zip"
    if (!add_resource_folders()) {      // 2. and 3. folder table, per-user folder
        return false;
    }
    create_resource_context_manager();  // 4. and 5. stream manager, context manager
    register_resource_contexts();       // 6. resource contexts
    load_dictionary();                  // 7. dictionary
    if (!open_window()) {               // 8. window
        return false;
    }
    create_fonts_manager();             // 9. fonts manager
    create_border_controls();           // 10. letterbox bars
    create_sound_device();              // 11. sound device
    apply_cursor_mode();                // 12. cursor mode
    create_scaled_root();               // 13. "scaled"
    create_game_screen();               // 14. game screen
    set_close_handler();                // 15. close handler
    load_profiles();                    // 16. profiles
    bind_game_screen_callbacks();       // 17. full-screen and quit callbacks
    create_screens_manager();           // 18. screens manager
    apply_fullscreen_option();          // 19. full screen
    apply_volumes();                    // 20. and 21. music and effect volumes
    system_tools::TimerRegistry::instance().reset_all(); // 22.
    return true;
}

void WindowApplication::mount_archives()
{
    // A broken archive stops the mount with its exception.
    file_system::FileSystemManager::instance().register_file_system(
        archive_scheme, std::make_shared<file_system_pc::PCZipFileSystem>(file_system_pc::executable_folder() +
                                                                          data_folder));
}

// The per-user folder is made before the table is filled, so that without a
// place for the saves the game does not start at all.
bool WindowApplication::add_resource_folders()
{
    std::string user_folder;
    try {
        user_folder = application_pc::user_data_folder();
    } catch (const Exception& failure) {
        m_message_box.show(error_caption, failure.message().format());
        return false;
    }
    m_path_manager.add_default_folders(file_system_pc::executable_folder(), system_tools::from_utf8(user_folder));
    return true;
}

void WindowApplication::create_resource_context_manager()
{
    m_stream_manager = std::make_shared<resource_manager::GameResourceStreamManager>(m_path_manager);
    resource_manager::ResourceContextManager::set_current(
        std::make_shared<resource_manager::ResourceContextManager>(m_stream_manager));
}

void WindowApplication::register_resource_contexts()
{
    auto& contexts = resource_manager::ResourceContextManager::current()->contexts();
    contexts[NamedId("rt_segment")] = std::make_shared<resource_manager::SegmentSizeResourceContext>(m_stream_manager);

    const auto shaders = std::make_shared<graphics::ShaderResourceContext>(m_stream_manager);
    contexts[NamedId("rt_pixel_shader")] = shaders;
    contexts[NamedId("rt_vertex_shader")] = shaders;

    const auto textures = std::make_shared<graphics::TextureResourceContext>(m_stream_manager);
    contexts[NamedId("rt_texture")] = textures;

    contexts[NamedId("rt_effect")] = std::make_shared<render_system::EffectResourceContext>(m_stream_manager);
    contexts[NamedId("rt_material")] = std::make_shared<render_system::MaterialResourceContext>(m_stream_manager);

    contexts[NamedId("rt_true_type_font")] =
        std::make_shared<render_system::TrueTypeFontResourceContext>(m_stream_manager);

    const auto fonts = std::make_shared<render_system::FontResourceContext>(m_stream_manager);
    contexts[NamedId("rt_font")] = fonts;
    contexts[NamedId("rt_font_implementation")] = fonts;

    contexts[base_game::rt_selection_mask_id()] =
        std::make_shared<base_game::SelectionMaskResourceContext>(m_stream_manager);
    const auto level_descs = std::make_shared<base_game::LevelDescResourceContext>(m_stream_manager);
    contexts[base_game::rt_level_desc_id()] = level_descs;
    contexts[base_game::rt_png_level_desc_id()] = level_descs;

    const auto animations = std::make_shared<base_game::AnimationResourceContext>(m_stream_manager);
    contexts[base_game::rt_layered_animation_id()] = animations;
    contexts[base_game::rt_xml_layered_animation_id()] = animations;

    sound_system::register_sound_resource_context(*resource_manager::ResourceContextManager::current(),
                                                  m_stream_manager);

    const auto profiles = std::make_shared<base_game::ProfilesResourceContext>(m_stream_manager);
    contexts[base_game::rt_profile_id()] = profiles;
    contexts[base_game::rt_profiles_manager_id()] = profiles;

    contexts[base_game::rt_options_id()] = std::make_shared<base_game::OptionsResourceContext>(m_stream_manager);
    contexts[base_game::rt_dictionary_source_id()] =
        std::make_shared<base_game::DictionarySourceResourceContext>(m_stream_manager);

    contexts[NamedId("rt_cursor")] = std::make_shared<resource_manager::DummyResourceContext>(m_stream_manager);

    // Logos and font textures load through the one texture context.
    contexts[NamedId("rt_logo")] = textures;
    contexts[NamedId("rt_font_texture")] = textures;
}

void WindowApplication::load_dictionary()
{
    const std::string source =
        config_options()->string_parameter("locale.dictionary", base_game::default_dictionary_source)->m_value;
    base_game::load_dictionary_source(base_game::dictionary_source_name(source));
}

bool WindowApplication::open_window()
{
    m_window = make_window(m_title);
    m_window->set_position(m_x, m_y);
    m_window->set_size(m_width, m_height);
    m_window->set_frame_style(frame_style);
    m_window->set_show_state(user_interface_pc::Window::show_normal);
    m_window->set_open(m_window->init());
    return m_window->is_open();
}

std::shared_ptr<user_interface_pc::Window> WindowApplication::make_window(const std::wstring& title)
{
    return std::make_shared<user_interface_pc::Window>(title);
}

void WindowApplication::create_fonts_manager()
{
    // Process-wide like the resource context manager: it outlives the application.
    render_system::BaseFontsManager::set_current(
        std::make_shared<base_game::FontsManager>(std::make_shared<base_game_pc::FreeTypeFontRasterizer>()));
}

// Black bars under the window's root, after the window's own controls; at
// (0, 0) and 0 x 0 until a full-screen layout.
void WindowApplication::create_border_controls()
{
    user_interface::UserInterfaceContext* context = m_window->user_interface_context().get();
    for (size_t side = 0; side < m_border_controls.size(); ++side) {
        auto border = std::make_shared<BaseControl>(border_names[side], context);
        border->set_renderable(std::make_shared<base_game::BlackRectangleRenderable>(context->render_context()));
        context->root()->add_child(border);
        m_border_controls[side] = border;
    }
    for (const auto& border : m_border_controls) {
        place_bar(*border, WindowLayout::Area{});
    }
}

void WindowApplication::create_sound_device()
{
    m_sound_device = make_sound_device(m_window->native_window());
}

std::shared_ptr<sound_system_dx8_pc::DX8SoundDevice> WindowApplication::make_sound_device(void* native_window)
{
    // SDL audio when a device opens, else a clock-driven silent output, so the
    // game's timing is the same without sound hardware.
    return std::make_shared<sound_system_dx8_pc::DX8SoundDevice>(native_window, true);
}

void WindowApplication::apply_cursor_mode()
{
    m_window->user_interface_context()->set_custom_cursors(
        config_options()->bool_parameter("system.custom_cursors", true)->m_value);
}

void WindowApplication::create_scaled_root()
{
    m_scaled_root = std::make_shared<BaseControl>("scaled", m_window->user_interface_context().get());
    set_scale(*m_scaled_root, std::min(float(m_height) / WindowLayout::design_height,
                                       float(m_width) / WindowLayout::design_width));
    m_scaled_root->m_width = WindowLayout::design_width;
    m_scaled_root->m_height = WindowLayout::design_height;
    m_scaled_root->notify_size_changed();
    m_window->client_control()->add_child(m_scaled_root);
}

void WindowApplication::create_game_screen()
{
    m_job_runner = make_job_runner();
    m_game_screen =
        make_game_screen(m_window->user_interface_context().get(), m_scaled_root->m_width, m_scaled_root->m_height);
    m_game_screen->set_job_runner(m_job_runner);
}

std::shared_ptr<ho_game::BaseJobRunner> WindowApplication::make_job_runner()
{
    return std::make_shared<ho_game::ThreadJobRunner>();
}

std::shared_ptr<ho_game::GameScreen> WindowApplication::make_game_screen(user_interface::UserInterfaceContext* context,
                                                                         float width, float height)
{
    return std::make_shared<ho_game::GameScreen>(context, width, height);
}

void WindowApplication::set_close_handler()
{
    ho_game::GameScreen* game_screen = m_game_screen.get();
    m_window->set_on_close([game_screen] { game_screen->on_close_request(); });
    m_window->set_on_system_quit([game_screen] { game_screen->on_system_quit_request(); });
    user_interface_pc::DisplayLossHandler::install(
        {[game_screen] { return game_screen->on_display_lost(); },
         [] { return base_game::save_all_options(base_game::options_cache()); }});
}

void WindowApplication::load_profiles()
{
    base_game::install_profiles_manager(m_game_screen.get());
    base_game::load_profiles_manager();
}

void WindowApplication::bind_game_screen_callbacks()
{
    m_game_screen->set_switch_fullscreen_callback([this](bool fullscreen) { apply_layout(fullscreen); });
    m_game_screen->set_quit_callback([this] { quit(); });
}

// The manager joins "scaled" before its transitions are built: their
// control goes beside it, beneath it.
void WindowApplication::create_screens_manager()
{
    m_screens_manager =
        std::make_shared<ho_game::ScreensManager>("", m_window->user_interface_context().get(), m_game_screen);
    m_screens_manager->set_size(m_scaled_root->m_width, m_scaled_root->m_height);
    m_scaled_root->add_child(m_screens_manager);
    m_screens_manager->init_transitions();
}

void WindowApplication::apply_fullscreen_option()
{
    // Windowed, the window keeps the size and style it was created with.
    if (config_options()->bool_parameter("graphics.fullscreen", true)->m_value) {
        apply_layout(true);
    }
}

void WindowApplication::apply_volumes()
{
    const auto config = config_options();
    // From a file the player can edit: the sliders show only [0, 1].
    base_game::MusicThemeManager::instance().set_volume(
        base_game::volume_in_range(config->float_parameter("sound.music_volume", 1.0f)->m_value));
    base_game::effects_volume() =
        base_game::volume_in_range(config->float_parameter("sound.sfx_volume", 1.0f)->m_value);
}

void WindowApplication::step()
{
    if (!m_window) {
        return;
    }
    system_tools::TimerRegistry::instance().update_all();
    m_window->pump_messages();
    // Also while the window is in the background: the active flag stays set.
    if (m_window->is_active()) {
        m_window->update();
        m_window->render();
    }
}

bool WindowApplication::is_running()
{
    return m_window && m_window->is_open();
}

user_interface_pc::Window* WindowApplication::get_window()
{
    return m_window.get();
}

void WindowApplication::quit()
{
    if (m_window) {
        m_window->set_open(false);
        m_window->close();
    }
}

void WindowApplication::apply_layout(bool fullscreen)
{
    if (!m_window) {
        return;
    }
    if (!fullscreen) {
        const WindowLayout layout = WindowLayout::compute(false, m_width, m_height);
        m_window->set_client_size(layout.client_width, layout.client_height);
        place_controls(layout);
        m_window->set_fullscreen(false);
        m_layout = layout;
        return;
    }
    int width = 0;
    int height = 0;
    if (const auto& device = m_window->graphics_device()) {
        device->fit_display_size(width, height, static_cast<int>(WindowLayout::design_width),
                                 static_cast<int>(WindowLayout::design_height));
    }
    const WindowLayout layout = WindowLayout::compute(true, width, height);
    m_window->set_client_size(layout.client_width, layout.client_height);
    place_controls(layout);
    if (!m_window->set_fullscreen(true)) {
        apply_layout(false);
        return;
    }
    m_layout = layout;
}

void WindowApplication::place_controls(const WindowLayout& layout)
{
    if (m_scaled_root) {
        set_scale(*m_scaled_root, layout.scale);
    }
    if (const auto& client = m_window->client_control()) {
        place(*client, layout.client);
    }
    const WindowLayout::Area* areas[] = {&layout.border_left, &layout.border_right, &layout.border_top,
                                         &layout.border_bottom};
    for (size_t side = 0; side < m_border_controls.size(); ++side) {
        if (m_border_controls[side]) {
            place_bar(*m_border_controls[side], *areas[side]);
        }
    }
}

void WindowApplication::shutdown()
{
    application::open_link_file();
    const bool options_saved = base_game::save_all_options(base_game::options_cache());
    // The game's own notice can no longer show: a message box names what
    // failed. After the notice of a failed last save the player has read
    // that the disk takes nothing: neither the progress nor the options
    // failing with it are told again.
    if (const auto& provider = m_closing_profiles) {
        const base_game::SaveFailureNotice& notice = provider->save_failure_notice();
        const bool progress_saved = !notice.has_failed();
        const bool told = !progress_saved && !notice.is_due();
        if (!told && !(progress_saved && options_saved)) {
            const auto outcome = [](bool saved) {
                return saved ? application::SaveOutcome::saved : application::SaveOutcome::not_saved;
            };
            m_message_box.show(ho_game::UnsavedProgressDialog::reason(),
                               application::save_report(outcome(progress_saved), outcome(options_saved)));
        }
    }
    // The music thread is joined before the sounds it drives are unloaded.
    base_game::MusicThemeManager::stop_instance();
    if (const auto manager = resource_manager::ResourceContextManager::current()) {
        for (const char* type : sound_resource_types) {
            if (const auto context = manager->contexts().find(NamedId(type))) {
                context->unload_device(0);
            }
        }
    }
}

} // namespace kq::ho_game_application
