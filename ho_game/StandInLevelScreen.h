#pragma once

#include <string>

#include "ho_game/BaseGameLevelScreen.h"

namespace kq::ho_game {

// The screen of a level class that is not written yet: it carries the
// class's name and level key, so the chapters and free play can be built
// and walked through before every level exists.
class StandInLevelScreen : public BaseGameLevelScreen
{
public:
    StandInLevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                       const std::string& class_name, const std::string& level_key, GameScreen* game_screen);
    ~StandInLevelScreen() override;

    // The class this screen stands in for.
    const std::string& class_name() const { return m_class_name; }

private:
    std::string m_class_name;
};

} // namespace kq::ho_game
