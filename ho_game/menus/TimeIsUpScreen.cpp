/*
 * Builds the notice from the click dialog's layout "time_is_up"; adds nothing to the base.
 */
#include "ho_game/menus/TimeIsUpScreen.h"

namespace kq::ho_game {

// The size passes straight to the base; nothing else is set up.
TimeIsUpScreen::TimeIsUpScreen(user_interface::UserInterfaceContext* context, float width, float height)
    : ClickDialogScreen(context, "time_is_up", width, height)
{
}

} // namespace kq::ho_game
