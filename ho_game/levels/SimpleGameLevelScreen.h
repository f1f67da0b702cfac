#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ho_game/levels/BaseGameLevelScreen.h"

namespace kq::base_game {
class AnimatedControl;
class LayeredControls;
class MaskedControl;
} // namespace kq::base_game

namespace kq::ho_game {

class ItemsContainer;

// The common level screen: what every level shows around its own scene. The
// level menu ("level_menu": map, options and help, hint and skip with their
// recharge, the clock), the items list, the help panel; the automatic pause,
// the time-up, the two ways a level ends and the hint's and skip's saved state.
class SimpleGameLevelScreen : public BaseGameLevelScreen
{
    KQ_TYPE_ID_DECLARE()

public:
    // Skip seconds above 0 give the level a skip button. A required layer
    // missing from "level_menu" raises the engine exception naming it.
    SimpleGameLevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                          const std::string& level_key, GameScreen* game_screen, float skip_seconds);
    ~SimpleGameLevelScreen() override;

    void update(float dt) override;
    void on_show_begin() override;
    void on_show_end() override;
    void on_hide_begin() override;

    // Preloads the music; every level kind's scene build calls it first.
    void build_scene(const std::shared_ptr<base_game::Parameter>& state) override;
    int32_t remaining_items_count() override;
    // A missing node or a value that is not a number keeps what is there.
    void load_state(const std::shared_ptr<base_game::Parameter>& state) override;
    std::shared_ptr<base_game::Parameter> save_state() override;

    // Whether a hint was given; none here.
    virtual bool show_hint();
    // The skip's way to end the level: no dialog.
    virtual void complete_level();
    virtual void show_help();

    void set_hint_enabled(bool enabled);
    void set_hint_controls_enabled(bool enabled);
    void show_hint_digits(bool visible);
    void show_skip_digits(bool visible);
    // Hint, then skip; run by the update while the screen is active.
    void recharge(float dt);

    void on_hint_click();
    void on_skip_click();
    // 1 yes, 0 no, -1 cancel.
    void on_skip_answer(int answer);
    void on_help_click();
    void on_options_click();
    void on_map_click();

    void create_help_panel(const std::string& layout_name, int32_t top_rows);
    void add_help_layout(const std::string& layout_name);
    void offer_help();
    void show_tutorial_prompt();
    void on_tutorial_answer(bool yes);

    // Each does nothing once the level is done, so that a completion queued
    // before a time-up, or a skip answered after one, cannot end it twice.
    void show_level_complete();
    void show_time_up();

    // The four clock digits for a value in seconds.
    void show_clock(float seconds);
    // The digit layer names of a countdown: units, then tens.
    static std::pair<std::string, std::string> countdown_digits(float recharge_time, float elapsed);

    std::shared_ptr<base_game::LayeredControls> m_level_menu;
    std::shared_ptr<base_game::MaskedControl> m_scrollable;
    std::shared_ptr<user_interface::BaseControl> m_level_plane;
    std::shared_ptr<user_interface::BaseControl> m_help_panel;
    std::shared_ptr<base_game::MaskedControl> m_map_button;
    // Minutes tens, minutes units, seconds tens, seconds units.
    std::vector<std::shared_ptr<base_game::AnimatedControl>> m_clock_digits;
    std::shared_ptr<ItemsContainer> m_items_container;
    std::shared_ptr<base_game::MaskedControl> m_skip_button;
    std::shared_ptr<base_game::MaskedControl> m_hint_button;
    float m_hint_recharge_time = 10.0f;
    float m_hint_elapsed = 0.0f;
    bool m_is_hint_enabled = false;
    float m_skip_elapsed = 0.0f;
    float m_skip_recharge_time = 0.0f;
    std::string m_music_name;
    // What the game screen gave a level not yet built.
    int32_t m_stored_remaining_count = 0;

private:
    void show_layer(const std::string& name, bool visible) const;
    void end_with_dialog(const std::shared_ptr<base_game::BaseScreenControl>& dialog);
    std::shared_ptr<base_game::AnimationInstance> make_button_animation(const std::string& name,
                                                                       const std::shared_ptr<base_game::MaskedControl>& button);
    void create_clock_digit(const std::string& place_name);
    void check_layers(float skip_seconds) const;
};

} // namespace kq::ho_game
