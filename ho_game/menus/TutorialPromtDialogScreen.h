#pragma once

#include <functional>
#include <memory>

#include "kq/base_game/YesNoDialogScreen.h"

namespace kq::user_interface {
class CheckboxControl;
}

namespace kq::ho_game {

class GameScreen;

// Asks whether to show a level's help, with a box for not asking again.
// The answer sets the game screen's help flags before the answer callback
// runs: yes shows the help; a ticked box stops the question.
class TutorialPromtDialogScreen : public base_game::YesNoDialogScreen
{
public:
    // The layout "tutorial_dialog" over the game screen's size; the box unticked.
    explicit TutorialPromtDialogScreen(GameScreen* game_screen);

    // The answer callback: true for yes.
    void set_answer_callback(std::function<void(bool)> callback);

    const std::shared_ptr<user_interface::CheckboxControl>& ask_again_box() const { return m_ask_again_box; }

protected:
    void on_answer(bool yes) override;

private:
    GameScreen* m_game_screen;
    std::shared_ptr<user_interface::CheckboxControl> m_ask_again_box;
};

} // namespace kq::ho_game
