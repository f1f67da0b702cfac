/*
 * Binds the excavations differences level to the "ExcavationsDifferencesLevelScreen" entry of
 * DifferencesLevel, which supplies both the level key and the level data.
 */
#include "ho_game/minigames/ExcavationsDifferencesLevelScreen.h"

#include "ho_game/levels/DifferencesLevel.h"

namespace kq::ho_game {

KQ_TYPE_ID_DEFINE(ExcavationsDifferencesLevelScreen)

ExcavationsDifferencesLevelScreen::ExcavationsDifferencesLevelScreen(user_interface::UserInterfaceContext* context,
                                                   const std::string& level_name, GameScreen* game_screen)
    : BaseDifferencesLevelScreen(context, level_name, DifferencesLevel::of("ExcavationsDifferencesLevelScreen").level_key,
                                 game_screen)
{
    // Points at the shared entry, which must outlive the screen.
    m_level = &DifferencesLevel::of("ExcavationsDifferencesLevelScreen");
}

} // namespace kq::ho_game
