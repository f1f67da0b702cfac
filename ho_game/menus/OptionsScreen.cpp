/*
 * Builds the options dialog on attach and then keeps it in step with the engine. The two sliders
 * and the custom-cursor box call straight into the effects volume, the music manager and the
 * context as they change, while full screen and help wait for apply. apply runs from the close
 * layer or from escape, writes the four "config" options and the help flag, and pops the screen;
 * m_applied lets it run only once. load_layouts only builds the layout under another holder, so
 * that its resources are loaded ahead of time.
 */
#include "ho_game/menus/OptionsScreen.h"

#include "ho_game/flow/GameScreen.h"
#include "ho_game/menus/MenuFrame.h"
#include "ho_game/menus/ShadedDialog.h"
#include "kq/base_game/EffectSounds.h"
#include "kq/base_game/MusicThemeManager.h"
#include "kq/base_game/OptionsBoolParameter.h"
#include "kq/base_game/OptionsCache.h"
#include "kq/base_game/OptionsFile.h"
#include "kq/base_game/OptionsFloatParameter.h"
#include "kq/graphics/GraphicsDevice.h"
#include "kq/render_system/RenderContext.h"
#include "kq/user_interface/CheckboxControl.h"
#include "kq/user_interface/CursorManager.h"
#include "kq/user_interface/SimpleSliderControl.h"
#include "kq/user_interface/UserInterfaceContext.h"
#include "kq/user_interface/UserInterfaceMessage.h"

namespace kq::ho_game {

namespace {

const char* const layout_name = "options";

std::shared_ptr<user_interface::CheckboxControl> make_box(user_interface::UserInterfaceContext* context, float x,
                                                          float y, bool ticked)
{
    auto box = std::make_shared<user_interface::CheckboxControl>(context);
    box->set_pixel_position(x, y);
    box->set_size(50.0f, 48.0f);
    // CheckboxControl keeps the inverse flag: ticked gives 0 and unticked gives 1.
    box->m_unchecked = ticked ? 0 : 1;
    return box;
}

std::shared_ptr<user_interface::SimpleSliderControl> make_slider(user_interface::UserInterfaceContext* context,
                                                                 float y, float value)
{
    auto slider = std::make_shared<user_interface::SimpleSliderControl>(context);
    slider->set_pixel_position(364.0f, y);
    slider->set_size(321.0f, 24.0f);
    slider->set_value(value);
    return slider;
}

} // namespace

OptionsScreen::OptionsScreen(user_interface::UserInterfaceContext* context, GameScreen* game_screen)
    : BaseScreenControl("Options", context)
    , m_game_screen(game_screen)
{
}

OptionsScreen::~OptionsScreen() = default;

void OptionsScreen::load_layouts(user_interface::BaseControl& holder)
{
    MenuFrame::build_layout(holder, layout_name);
}

bool OptionsScreen::display_is_fullscreen() const
{
    const auto& render_context = context()->render_context();
    // False when there is no render context or no device, so the box then starts unticked.
    return render_context && render_context->device() && render_context->device()->m_fullscreen;
}

void OptionsScreen::on_attach(base_game::BaseScreensManager* /*manager*/)
{
    // Without a close layer only escape closes. apply plays the click itself.
    m_layout = build_shaded_dialog(*this, layout_name, "close", [this] { apply(); });

    user_interface::UserInterfaceContext* context = this->context();
    const auto& cursors = context->cursor_manager();
    // The boxes stand 51 pixels apart (335, 386, 437) in one column at x = 660; the sliders sit at
    // y = 220 and y = 305.
    m_fullscreen_box = make_box(context, 660.0f, 335.0f, display_is_fullscreen());
    add_child(m_fullscreen_box);
    m_help_box = make_box(context, 660.0f, 386.0f, m_game_screen->m_need_help_screen);
    add_child(m_help_box);
    // Unticked when the context has no cursor manager.
    m_custom_cursors_box = make_box(context, 660.0f, 437.0f, cursors && !cursors->uses_system_cursors());
    m_custom_cursors_box->m_changed = [this](bool ticked) { on_custom_cursors_changed(ticked); };
    add_child(m_custom_cursors_box);

    m_sfx_slider = make_slider(context, 220.0f, base_game::effects_volume());
    m_sfx_slider->m_changed = [this](float value) { on_sfx_volume_changed(value); };
    add_child(m_sfx_slider);
    m_music_slider = make_slider(context, 305.0f, base_game::MusicThemeManager::instance().volume());
    m_music_slider->m_changed = [this](float value) { on_music_volume_changed(value); };
    add_child(m_music_slider);
}

void OptionsScreen::on_command_message(const user_interface::UserInterfaceMessage& message)
{
    // Escape is ignored while the screen is disabled.
    if (message.type == user_interface::uim_escape && m_enabled) {
        apply();
    }
}

void OptionsScreen::apply()
{
    // The flag is set before any work and is never cleared, so the screen applies at most once in
    // its life.
    if (m_applied) {
        return;
    }
    m_applied = true;
    // The same ranged volume plays the click and is stored as "sound.sfx_volume".
    const float sfx_volume = base_game::volume_in_range(base_game::effects_volume());
    base_game::play_sound(sfx_volume, "button_0.ogg");

    const auto config = base_game::options_file(base_game::options_cache(), "config");
    const bool fullscreen = m_fullscreen_box->checked();
    // The fullscreen option is written only when the box differs from the current display;
    // otherwise it is left as it was.
    if (display_is_fullscreen() != fullscreen) {
        if (m_game_screen->m_switch_fullscreen_callback) {
            m_game_screen->m_switch_fullscreen_callback(fullscreen);
            // The display may refuse full screen and stay windowed: the
            // option keeps the mode the display really took.
            config->bool_parameter("graphics.fullscreen", false)->m_value = display_is_fullscreen();
        } else {
            config->bool_parameter("graphics.fullscreen", false)->m_value = fullscreen;
        }
    }
    // The help flag is kept on the game screen, not in "config".
    m_game_screen->m_need_help_screen = m_help_box->checked();
    config->bool_parameter("system.custom_cursors", true)->m_value = m_custom_cursors_box->checked();
    // The music option takes the manager's current volume, which the slider sets as it moves.
    config->float_parameter("sound.music_volume", 1.0f)->m_value =
        base_game::volume_in_range(base_game::MusicThemeManager::instance().volume());
    config->float_parameter("sound.sfx_volume", 1.0f)->m_value = sfx_volume;
    // Called last, so every option is written before the screen leaves its manager.
    MenuFrame::close_screen(*this);
}

void OptionsScreen::on_custom_cursors_changed(bool ticked)
{
    context()->set_custom_cursors(ticked);
    MenuFrame::show_default_cursor(*this);
}

void OptionsScreen::on_sfx_volume_changed(float value)
{
    // effects_volume() returns an assignable reference; the value is stored as the slider gives it
    // and is ranged only in apply.
    base_game::effects_volume() = value;
}

void OptionsScreen::on_music_volume_changed(float value)
{
    base_game::MusicThemeManager::instance().set_volume(value);
}

} // namespace kq::ho_game
