#pragma once

#include <string>

#include "ho_game/minigames/DNALevelScreen.h"

namespace kq::ho_game {

// The DNA level of the content table's row "DNA3LevelScreen".
class DNA3LevelScreen : public DNALevelScreen
{
    KQ_TYPE_ID_DECLARE()

public:
    DNA3LevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                    GameScreen* game_screen);
};

} // namespace kq::ho_game
