#pragma once

#include <string>

#include "ho_game/minigames/DNALevelScreen.h"

namespace kq::ho_game {

// The DNA level of the content table's row "DNA2LevelScreen".
class DNA2LevelScreen : public DNALevelScreen
{
    KQ_TYPE_ID_DECLARE()

public:
    DNA2LevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                    GameScreen* game_screen);
};

} // namespace kq::ho_game
