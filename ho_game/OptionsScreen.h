#pragma once

#include "ho_game/PlaceholderScreen.h"

namespace kq::ho_game {

class GameScreen;

// The settings of the game. For now a placeholder "options" that a click closes.
class OptionsScreen : public PlaceholderScreen
{
public:
    OptionsScreen(user_interface::UserInterfaceContext* context, GameScreen* game_screen);

private:
    GameScreen* m_game_screen;
};

} // namespace kq::ho_game
