#pragma once

#include "ho_game/PlaceholderScreen.h"

namespace kq::ho_game {

// The list of players. For now a placeholder "profiles" that a click closes.
class ProfilesScreen : public PlaceholderScreen
{
public:
    explicit ProfilesScreen(user_interface::UserInterfaceContext* context);
};

} // namespace kq::ho_game
