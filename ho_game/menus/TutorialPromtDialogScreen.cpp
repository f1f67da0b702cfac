/*
 * Builds the tutorial question over the game screen and adds its ask-again box. The answer is
 * turned into two help flags on that game screen.
 */
#include "ho_game/menus/TutorialPromtDialogScreen.h"

#include <utility>

#include "ho_game/flow/GameScreen.h"
#include "kq/user_interface/CheckboxControl.h"

namespace kq::ho_game {

// The game screen is dereferenced here and again in on_answer, so it must not be null and must
// outlive the dialog.
TutorialPromtDialogScreen::TutorialPromtDialogScreen(GameScreen* game_screen)
    : YesNoDialogScreen(game_screen->context(), "tutorial_dialog", game_screen->m_width, game_screen->m_height)
    , m_game_screen(game_screen)
    , m_ask_again_box(std::make_shared<user_interface::CheckboxControl>(game_screen->context()))
{
    // Fixed pixel place and size for the box, then added as the dialog's child.
    m_ask_again_box->set_pixel_position(640.0f, 570.0f);
    m_ask_again_box->set_size(50.0f, 48.0f);
    add_child(m_ask_again_box);
}

void TutorialPromtDialogScreen::set_answer_callback(std::function<void(bool)> callback)
{
    // The base reports an int answer: 1 counts as yes, any other value as no. An empty callback
    // makes the answer do nothing here.
    m_on_result = [callback = std::move(callback)](int answer) {
        if (callback) {
            callback(answer == 1);
        }
    };
}

void TutorialPromtDialogScreen::on_answer(bool yes)
{
    // Yes asks for the help screen; no clears the request.
    m_game_screen->m_need_help_screen = yes;
    // A ticked box clears the prompt flag, so the question is not asked again; unticked keeps it.
    m_game_screen->m_need_help_promt = !m_ask_again_box->checked();
}

} // namespace kq::ho_game
