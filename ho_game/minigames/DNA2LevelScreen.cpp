/*
 * The second DNA level: the shared DNA screen on row 1 of dna_level_contents().
 */
#include "ho_game/minigames/DNA2LevelScreen.h"

namespace kq::ho_game {

// at() throws std::out_of_range if the table is too short.
KQ_TYPE_ID_DEFINE(DNA2LevelScreen)

DNA2LevelScreen::DNA2LevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                                   GameScreen* game_screen)
    : DNALevelScreen(context, level_name, dna_level_contents().at(1), game_screen)
{
}

} // namespace kq::ho_game
