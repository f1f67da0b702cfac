/*
 * The first DNA level: the shared DNA screen on row 0 of dna_level_contents().
 */
#include "ho_game/minigames/DNA1LevelScreen.h"

namespace kq::ho_game {

// at() throws std::out_of_range if the table is too short.
KQ_TYPE_ID_DEFINE(DNA1LevelScreen)

DNA1LevelScreen::DNA1LevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                                   GameScreen* game_screen)
    : DNALevelScreen(context, level_name, dna_level_contents().at(0), game_screen)
{
}

} // namespace kq::ho_game
