#pragma once

#include "ho_game/PlaceholderScreen.h"

namespace kq::ho_game {

// Names a new player. For now a placeholder "enter_name": its click adds the
// player "Player", makes it current and saves the profiles, as confirming a
// name does; escape never leaves it.
class CreateNewProfileScreen : public PlaceholderScreen
{
public:
    // The placeholder cannot be cancelled, whatever the opener allows.
    CreateNewProfileScreen(user_interface::UserInterfaceContext* context, bool can_cancel);

    void on_ok();
};

} // namespace kq::ho_game
