#pragma once

#include "kq/base_game/ClickDialogScreen.h"

namespace kq::ho_game {

// The chapter countdown has run out: the notice "time_is_up", closed by a
// click. The music is left alone.
class TimeIsUpScreen : public base_game::ClickDialogScreen
{
public:
    // The size is the back shade's; the opener sizes the dialog.
    TimeIsUpScreen(user_interface::UserInterfaceContext* context, float width, float height);
};

} // namespace kq::ho_game
