#pragma once

#include <memory>
#include <string>

#include "kq/base_game/BaseScreensManager.h"

namespace kq::ho_game {

// The game's screen stack: every screen change of the game goes through it.
class ScreensManager : public base_game::BaseScreensManager
{
public:
    // The first screen is pushed without transition.
    ScreensManager(const std::string& name, user_interface::UserInterfaceContext* context,
                   const std::shared_ptr<base_game::BaseScreenControl>& first_screen);
    ~ScreensManager() override;
};

} // namespace kq::ho_game
