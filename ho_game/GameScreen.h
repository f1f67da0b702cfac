#pragma once

#include <string>

#include "kq/base_game/BaseGameScreen.h"

namespace kq::ho_game {

// The controller of a play-through: the first screen of the game's screens
// manager, never popped, so it is updated and told of every command for the
// whole run. For now only its frame: the play-through comes later.
class GameScreen : public base_game::BaseGameScreen
{
public:
    // A screen of the given size named "game screen"; selects the default cursor.
    GameScreen(user_interface::UserInterfaceContext* context, float width, float height);
    ~GameScreen() override;

    // The last screen of the level is done. Virtual so that tests can watch
    // what the level screens report.
    virtual void finish_level(const std::string& level_name);

    // Set while the window is in the background; the pause screen waits for it to clear.
    bool m_is_window_inactive = false;
};

} // namespace kq::ho_game
