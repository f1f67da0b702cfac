#pragma once

#include "kq/base_game/BaseScreenControl.h"

namespace kq::ho_game {

class GameScreen;

// The paged help a level's help button pushes. For now only its
// construction, which the menus' loading job makes to load its resources.
class HelpScreen : public base_game::BaseScreenControl
{
public:
    explicit HelpScreen(GameScreen* game_screen);

private:
    GameScreen* m_game_screen;
};

} // namespace kq::ho_game
