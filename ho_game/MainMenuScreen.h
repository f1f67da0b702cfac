#pragma once

#include <memory>

#include "kq/base_game/BaseScreenControl.h"

namespace kq::base_game {
class LayeredControls;
}

namespace kq::ho_game {

class GameScreen;

// The main menu. For now it shows the layout "main_menu" at the game
// screen's size, and only its quit button works. May be built on a loading
// thread: the constructor builds controls and loads resources only.
class MainMenuScreen : public base_game::BaseScreenControl
{
public:
    // A missing "main_menu" raises the engine exception.
    MainMenuScreen(GameScreen* game_screen, user_interface::UserInterfaceContext* context);
    ~MainMenuScreen() override;

    // Shows or hides the free-play button.
    void set_bonus_available(bool available) { m_is_bonus_available = available; }
    bool is_bonus_available() const { return m_is_bonus_available; }

private:
    GameScreen* m_game_screen;
    std::shared_ptr<base_game::LayeredControls> m_layers;
    bool m_is_bonus_available = false;
};

} // namespace kq::ho_game
