#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ho_game/menus/BaseScenarioScreen.h"
#include "ho_game/menus/ScenarioDescription.h"

namespace kq::base_game {
class LayeredControls;
}

namespace kq::ho_game {

class GameScreen;

// One cutscene: its layout played by its animation up to "default_end",
// optionally a second layout and animation after it, over the pair of the
// location's and the cutscene's music, faded in from black and back, with
// a skip button and, when the description asks, a continue button that
// ends it. Skip, continue, escape or the natural end finish it once: the
// click sound, the animations stopped, the fade reversed, the end function.
//
// The constructor only copies (a chapter's intro is built on the loading
// thread); everything is loaded and built when the screen first shows,
// under a segment named after the layout, which the destructor unloads.
class CommonScenarioScreen : public BaseScenarioScreen
{
public:
    // The game screen passes the description's layout name as the control
    // name; the screen takes the game screen's size.
    CommonScenarioScreen(user_interface::UserInterfaceContext* context, const std::string& control_name,
                         GameScreen* game_screen, const ScenarioDescription& description,
                         std::function<void()> on_finished);
    ~CommonScenarioScreen() override;

    // The music pushed and the content built, the first time only. A
    // description naming a missing layout or animation raises the engine
    // exception naming it.
    void on_show_begin() override;
    void on_show_end() override;
    // Pops the music this screen pushed, if any.
    void on_hide_begin() override;
    void on_command_message(const user_interface::UserInterfaceMessage& message) override;
    void on_cursor_message(const user_interface::UserInterfaceMessage& message, int32_t state) override;

    // Acts the first time only.
    void finish();
    void show_second_part();
    void show_continue();

    const ScenarioDescription& description() const { return m_description; }
    bool has_second_part() const;
    bool is_finished() const { return m_is_finished; }

private:
    void push_music();
    void build_content();
    std::shared_ptr<base_game::AnimationInstance> make_instance(const std::string& animation_name,
                                                                const base_game::LayeredControls& layers);
    void start_first_part();

    // Not owned.
    GameScreen* m_game_screen;
    ScenarioDescription m_description;
    std::shared_ptr<base_game::LayeredControls> m_layers;
    std::shared_ptr<base_game::LayeredControls> m_second_layers;
    std::shared_ptr<base_game::LayeredControls> m_continue_layers;
    std::shared_ptr<base_game::LayeredControls> m_skip_layers;
    std::function<void()> m_on_finished;
    std::string m_segment_name;
    bool m_is_built = false;
    bool m_is_music_pushed = false;
    bool m_is_finished = false;
};

} // namespace kq::ho_game
