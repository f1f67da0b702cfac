/*
 * Builds the help screen at the game screen's size, taking its UI context from the game screen.
 */
#include "ho_game/HelpScreen.h"

#include "ho_game/GameScreen.h"

namespace kq::ho_game {

HelpScreen::HelpScreen(GameScreen* game_screen)
    : BaseScreenControl("help screen", game_screen->context())
    , m_game_screen(game_screen)
{
    set_size(game_screen->m_width, game_screen->m_height);
}

} // namespace kq::ho_game
