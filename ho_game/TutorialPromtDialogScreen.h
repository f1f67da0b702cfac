#pragma once

#include <functional>
#include <utility>

#include "kq/base_game/BaseScreenControl.h"

namespace kq::ho_game {

class GameScreen;

// The question whether to show a level's help; its answer is true for yes.
// For now only its construction, which the menus' loading job makes to load
// its resources.
class TutorialPromtDialogScreen : public base_game::BaseScreenControl
{
public:
    explicit TutorialPromtDialogScreen(GameScreen* game_screen);

    void set_answer_callback(std::function<void(bool)> callback) { m_on_answer = std::move(callback); }

private:
    GameScreen* m_game_screen;
    std::function<void(bool)> m_on_answer;
};

} // namespace kq::ho_game
