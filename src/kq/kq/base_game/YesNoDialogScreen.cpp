/*
 * Takes the given size, builds the two-button layout and wires yes and no to answer. answer plays
 * the sound, lets a subclass see the choice through on_answer, passes 1 or 0 to m_on_result when
 * set, and pops the dialog when it has a manager.
 */
#include "kq/base_game/YesNoDialogScreen.h"

#include "kq/base_game/BaseScreensManager.h"
#include "kq/base_game/DialogLayout.h"
#include "kq/base_game/LayeredControls.h"

namespace kq::base_game {

YesNoDialogScreen::YesNoDialogScreen(user_interface::UserInterfaceContext* context, const std::string& layout_name,
                                     float width, float height)
    : BaseScreenControl("Yes No Dialog", context)
{
    set_size(width, height);
    const auto controls = DialogLayout::build(*this, layout_name, width, height);
    DialogLayout::wire_highlights(*controls);
    DialogLayout::wire_button(*controls, "yes -b", "yes -n", [this] { on_yes(); });
    DialogLayout::wire_button(*controls, "no -b", "no -n", [this] { on_no(); });
}

void YesNoDialogScreen::on_yes()
{
    answer(true);
}

void YesNoDialogScreen::on_no()
{
    answer(false);
}

void YesNoDialogScreen::answer(bool yes)
{
    DialogLayout::play_answer_sound();
    // The subclass hook runs before the caller's result function.
    on_answer(yes);
    if (m_on_result) {
        m_on_result(yes ? 1 : 0);
    }
    if (m_manager) {
        m_manager->pop_screen();
    }
}

} // namespace kq::base_game
