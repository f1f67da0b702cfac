#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ho_game/BaseGameLevelScreen.h"

namespace kq::base_game {
class LayeredControls;
}

namespace kq::ho_game {

// The screen of a level class that is not written yet: it carries the
// class's name and level key, so the chapters and free play can be played
// through before every level exists. Its scene is the generated
// "stand_in_level" with a label naming the class and the key; "done -n"
// ends it as a level ends, "map_menu -n" goes back to the map. It holds one
// thing to find once built, none once done, and runs the game screen's
// clock while it is fully shown.
class StandInLevelScreen : public BaseGameLevelScreen
{
public:
    StandInLevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                       const std::string& class_name, const std::string& level_key, GameScreen* game_screen);
    ~StandInLevelScreen() override;

    void on_show_end() override;
    void on_hide_begin() override;

    // On the loading thread: builds nothing that needs the main thread.
    void build_scene(const std::shared_ptr<base_game::Parameter>& state) override;
    int32_t remaining_items_count() override;
    // A root named after the level key.
    std::shared_ptr<base_game::Parameter> save_state() override;

    // The "done" click: the level-complete dialog fades in, the level is
    // booked as complete, and the game screen hears of it once the dialog
    // has gone. Only the first call counts.
    void finish_for_test() { finish(); }

    // The class this screen stands in for.
    const std::string& class_name() const { return m_class_name; }

private:
    void finish();
    void leave();

    std::string m_class_name;
    std::shared_ptr<base_game::LayeredControls> m_layout;
};

} // namespace kq::ho_game
