#pragma once

#include <memory>
#include <string>

#include "ho_game/levels/SimpleGameLevelScreen.h"

namespace kq::base_game {
class LayeredControls;
}

namespace kq::ho_game {
class SimpleItem;
}

namespace kq::test_support {

// A level screen standing in for any level class: it carries the class's
// name and level key, so tests play the chapters and free play through
// without playing each level. Around the common level screen's menu,
// list and clock, its scene is the generated "stand_in_level" with a label
// naming the class and the key, and one row to find, which "done -n" finds;
// the level then ends as a level ends once nothing is left.
class StandInLevelScreen : public ho_game::SimpleGameLevelScreen
{
public:
    StandInLevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                       const std::string& class_name, const std::string& level_key, ho_game::GameScreen* game_screen);
    ~StandInLevelScreen() override;

    // On the loading thread: builds nothing that needs the main thread.
    void build_scene(const std::shared_ptr<base_game::Parameter>& state) override;

    // The "done" click: the row is found; with nothing left, the
    // level-complete dialog follows 1 s later.
    void finish_for_test() { find_row(); }

    // The class this screen stands in for.
    const std::string& class_name() const { return m_class_name; }

    std::shared_ptr<ho_game::SimpleItem> m_row;

private:
    void find_row();

    std::string m_class_name;
    std::shared_ptr<base_game::LayeredControls> m_layout;
};

} // namespace kq::test_support
