#pragma once

#include <memory>

#include "kq/base_game/BaseScreenControl.h"

namespace kq::base_game {
class LayeredControls;
}
namespace kq::user_interface {
class CheckboxControl;
class SimpleSliderControl;
} // namespace kq::user_interface

namespace kq::ho_game {

class GameScreen;

// The settings: full screen, help in levels, custom cursors and the two
// volumes. The sliders and the cursor box act while they move; full screen
// and help when the screen closes. Closing (the close button or escape)
// always applies: there is no cancel. The four "config" options are set in
// memory; the options are written at shutdown.
class OptionsScreen : public base_game::BaseScreenControl
{
public:
    OptionsScreen(user_interface::UserInterfaceContext* context, GameScreen* game_screen);
    ~OptionsScreen() override;

    // The back shade, the layout "options" and the five controls, showing
    // the settings as they are now. A missing layout raises the engine exception.
    void on_attach(base_game::BaseScreensManager* manager) override;
    // Loads what the screen is built from, under the holder, so that opening it later loads nothing.
    static void load_layouts(user_interface::BaseControl& holder);
    // Escape applies, as the close button does.
    void on_command_message(const user_interface::UserInterfaceMessage& message) override;

    // The click sound, full screen when it changed, the help flag, the
    // options, then the screen pops itself. Once: a second call in the same
    // frame (escape and a click) does nothing.
    void apply();

    void on_custom_cursors_changed(bool ticked);
    void on_sfx_volume_changed(float value);
    void on_music_volume_changed(float value);

    const std::shared_ptr<user_interface::CheckboxControl>& fullscreen_box() const { return m_fullscreen_box; }
    const std::shared_ptr<user_interface::CheckboxControl>& help_box() const { return m_help_box; }
    const std::shared_ptr<user_interface::CheckboxControl>& custom_cursors_box() const { return m_custom_cursors_box; }
    const std::shared_ptr<user_interface::SimpleSliderControl>& sfx_slider() const { return m_sfx_slider; }
    const std::shared_ptr<user_interface::SimpleSliderControl>& music_slider() const { return m_music_slider; }

private:
    bool display_is_fullscreen() const;

    // Not owned: it outlives every screen on its stack.
    GameScreen* m_game_screen;
    std::shared_ptr<base_game::LayeredControls> m_layout;
    std::shared_ptr<user_interface::CheckboxControl> m_fullscreen_box;
    std::shared_ptr<user_interface::CheckboxControl> m_help_box;
    std::shared_ptr<user_interface::CheckboxControl> m_custom_cursors_box;
    std::shared_ptr<user_interface::SimpleSliderControl> m_sfx_slider;
    std::shared_ptr<user_interface::SimpleSliderControl> m_music_slider;
    bool m_applied = false;
};

} // namespace kq::ho_game
