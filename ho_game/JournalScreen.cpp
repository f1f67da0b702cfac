/*
 * Builds the journal as a click-closed dialog page "journal", then renames the control "journal
 * screen" and takes the game screen's size through the menu frame helper.
 */
#include "ho_game/JournalScreen.h"

#include "ho_game/GameScreen.h"
#include "ho_game/MenuFrame.h"

namespace kq::ho_game {

JournalScreen::JournalScreen(user_interface::UserInterfaceContext* context, GameScreen* game_screen)
    : ClickDialogScreen(context, "journal", game_screen->m_width, game_screen->m_height)
    , m_game_screen(game_screen)
{
    m_name = "journal screen";
    MenuFrame::take_size(*this, *game_screen);
}

JournalScreen::~JournalScreen() = default;

} // namespace kq::ho_game
