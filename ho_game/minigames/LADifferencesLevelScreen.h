#pragma once

#include <string>

#include "ho_game/levels/BaseDifferencesLevelScreen.h"

namespace kq::ho_game {

// The first differences level of the story: it introduces the mechanic,
// so a fresh story visit offers its help.
class LADifferencesLevelScreen : public BaseDifferencesLevelScreen
{
    KQ_TYPE_ID_DECLARE()

public:
    LADifferencesLevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                             GameScreen* game_screen);

    // The help screen on the level's topics, faded in once the level is active.
    void show_help() override;
};

} // namespace kq::ho_game
