/*
 * Declares the excavations differences screen: a type id and a constructor over the base
 * differences screen. The level's data comes from its DifferencesLevel entry.
 */
#pragma once

#include <string>

#include "ho_game/levels/BaseDifferencesLevelScreen.h"

namespace kq::ho_game {

// The differences level of the excavations.
class ExcavationsDifferencesLevelScreen : public BaseDifferencesLevelScreen
{
    KQ_TYPE_ID_DECLARE()

public:
    ExcavationsDifferencesLevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                                      GameScreen* game_screen);
};

} // namespace kq::ho_game
