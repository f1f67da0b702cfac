#pragma once

#include <memory>

#include "kq/base_game/BaseScreenControl.h"

namespace kq::base_game {
class LayeredControls;
}

namespace kq::ho_game {

class GameScreen;

// Covers the game while its window is in the background: the layout "pause"
// and nothing to press. It closes itself on its first update once it is
// active and the window is no longer inactive, so a window that comes back
// during the fade-in still sees the whole fade, then the pause goes.
class PauseScreen : public base_game::BaseScreenControl
{
public:
    // The game screen's size; "pause" and its textures are loaded under the
    // segment "pause", which the destructor drops, so every pause loads them
    // afresh. A missing layout raises the engine exception.
    explicit PauseScreen(GameScreen& game_screen);
    ~PauseScreen() override;

    void update(float dt) override;

private:
    // Not owned: it outlives every screen on its stack.
    GameScreen* m_game_screen;
    std::shared_ptr<base_game::LayeredControls> m_layout;
};

// Fades a new pause screen in over the screen, on the screen's manager,
// without bringing the screen forward. The chapter map and the levels call
// it when the window has gone to the background.
void show_pause_screen(base_game::BaseScreenControl& screen, GameScreen& game_screen);

} // namespace kq::ho_game
