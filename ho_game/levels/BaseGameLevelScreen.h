#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kq/base_game/BaseScreenControl.h"

namespace kq::base_game {
class Parameter;
}

namespace kq::ho_game {

class GameScreen;

// The base of every level screen: what the game screen needs to build a
// level, count what is left in it and keep its state without knowing its
// kind. The level name is the control's name. It also hides the pointer
// while the level slides in.
class BaseGameLevelScreen : public base_game::BaseScreenControl
{
    KQ_TYPE_ID_DECLARE()

public:
    // Takes the game screen's size; the game screen is not owned.
    BaseGameLevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                        const std::string& level_key, GameScreen* game_screen);
    ~BaseGameLevelScreen() override;

    void on_show_begin() override;
    void on_show_end() override;

    // Called once, on the loading job's thread, after m_is_scene_built is
    // set; the state is empty the first time the level is loaded.
    virtual void build_scene(const std::shared_ptr<base_game::Parameter>& state);
    // What is still to be found here; 0 once done.
    virtual int32_t remaining_items_count();
    // Called by the level's own scene build, never by the game screen.
    virtual void load_state(const std::shared_ptr<base_game::Parameter>& state);
    // A new tree of the level's state, or empty.
    virtual std::shared_ptr<base_game::Parameter> save_state();

    // Tells the game screen this level is over.
    void report_finished();

    GameScreen* m_game_screen;
    // Both only ever go from false to true.
    bool m_is_scene_built = false;
    bool m_is_done = false;
    // The level's resource segment, and the second half of its progress key.
    std::string m_level_key;
};

} // namespace kq::ho_game
