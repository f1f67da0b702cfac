#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ho_game/ScenarioDescription.h"
#include "kq/base_game/BaseScreenControl.h"

namespace kq::base_game {
class LayeredControls;
}

namespace kq::ho_game {

class GameScreen;

// A cutscene, for now a placeholder: the generated layout named after the
// cutscene, which shows that name. With the continue flag its "continue -n"
// button ends it, otherwise it ends 2 s after it has finished showing; the
// end function runs once either way. The description's journal key is
// added when it begins to show.
//
// The constructor loads nothing, so the loading thread may build one; the
// layout is loaded when the screen shows, under a segment named after the
// layout, which the destructor unloads.
class CommonScenarioScreen : public base_game::BaseScreenControl
{
public:
    // The game screen passes the description's layout name as the control name.
    CommonScenarioScreen(user_interface::UserInterfaceContext* context, const std::string& control_name,
                         GameScreen* game_screen, const ScenarioDescription& description,
                         std::function<void()> on_finished);
    ~CommonScenarioScreen() override;

    void on_show_begin() override;
    void on_show_end() override;

    // Runs the end function the first time only.
    void finish();

    const ScenarioDescription& description() const { return m_description; }

private:
    void build_content();

    // Not owned.
    GameScreen* m_game_screen;
    ScenarioDescription m_description;
    std::function<void()> m_on_finished;
    std::string m_segment_name;
    std::shared_ptr<base_game::LayeredControls> m_layers;
    bool m_is_finished = false;
};

} // namespace kq::ho_game
