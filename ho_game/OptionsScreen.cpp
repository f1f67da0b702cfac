/*
 * A placeholder screen built from "Options" and "options"; the game screen pointer is only stored.
 */
#include "ho_game/OptionsScreen.h"

namespace kq::ho_game {

OptionsScreen::OptionsScreen(user_interface::UserInterfaceContext* context, GameScreen* game_screen)
    : PlaceholderScreen(context, "Options", "options")
    , m_game_screen(game_screen)
{
}

} // namespace kq::ho_game
