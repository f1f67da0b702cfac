/*
 * The players list placeholder, built from "Profiles" and "profiles"; nothing else yet.
 */
#include "ho_game/ProfilesScreen.h"

namespace kq::ho_game {

ProfilesScreen::ProfilesScreen(user_interface::UserInterfaceContext* context)
    : PlaceholderScreen(context, "Profiles", "profiles")
{
}

} // namespace kq::ho_game
