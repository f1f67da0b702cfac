/*
 * A differences level screen tied to the DifferencesLevel entry looked up under its own class
 * name. That one entry gives both the level key passed to the base and the level data kept in
 * m_level.
 */
#include "ho_game/minigames/FontainDifferencesLevelScreen.h"

#include "ho_game/levels/DifferencesLevel.h"

namespace kq::ho_game {

KQ_TYPE_ID_DEFINE(FontainDifferencesLevelScreen)

FontainDifferencesLevelScreen::FontainDifferencesLevelScreen(user_interface::UserInterfaceContext* context,
                                                   const std::string& level_name, GameScreen* game_screen)
    : BaseDifferencesLevelScreen(context, level_name, DifferencesLevel::of("FontainDifferencesLevelScreen").level_key,
                                 game_screen)
{
    // Set from the same entry as the key above, so the level data and the key always come from one
    // row.
    m_level = &DifferencesLevel::of("FontainDifferencesLevelScreen");
}

} // namespace kq::ho_game
