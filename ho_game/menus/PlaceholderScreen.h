#pragma once

#include <string>

#include "kq/base_game/ClickDialogScreen.h"

namespace kq::ho_game {

// A screen still to come, for now a click dialog over a placeholder layout:
// the back shade at the screen's own size, the layout above it, and the
// first click once it is active closes it.
class PlaceholderScreen : public base_game::ClickDialogScreen
{
public:
    // A missing layout raises the engine exception.
    PlaceholderScreen(user_interface::UserInterfaceContext* context, const std::string& name,
                      const std::string& layout);

    // The back shade follows the size its opener gives the screen.
    void on_size_changed() override;
};

} // namespace kq::ho_game
