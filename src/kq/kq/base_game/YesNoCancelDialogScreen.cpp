/*
 * Builds the three-button dialog from its layout and wires yes, no and cancel to results 1, 0 and
 * -1. An escape command message cancels only while m_enabled is set. Every answer goes through
 * answer, which plays the sound, hands the result to m_on_result when one is set and pops the
 * dialog through its manager.
 */
#include "kq/base_game/YesNoCancelDialogScreen.h"

#include "kq/base_game/BaseScreensManager.h"
#include "kq/base_game/DialogLayout.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/user_interface/UserInterfaceMessage.h"

namespace kq::base_game {

namespace {

// Compared with the type of each command message the screen receives.
const int32_t escape_message = 21;

} // namespace

YesNoCancelDialogScreen::YesNoCancelDialogScreen(user_interface::UserInterfaceContext* context,
                                                 const std::string& layout_name, float width, float height)
    : BaseScreenControl("Yes No Cancel Dialog", context)
{
    const auto controls = DialogLayout::build(*this, layout_name, width, height);
    DialogLayout::wire_highlights(*controls);
    DialogLayout::wire_button(*controls, "yes -b", "yes -n", [this] { on_yes(); });
    DialogLayout::wire_button(*controls, "no -b", "no -n", [this] { on_no(); });
    DialogLayout::wire_button(*controls, "cancel -b", "cancel -n", [this] { on_cancel(); });
}

void YesNoCancelDialogScreen::on_command_message(const user_interface::UserInterfaceMessage& message)
{
    // While the dialog is disabled, escape is ignored and the dialog stays.
    if (message.type == escape_message && m_enabled) {
        on_cancel();
    }
}

void YesNoCancelDialogScreen::on_yes()
{
    answer(1);
}

void YesNoCancelDialogScreen::on_no()
{
    answer(0);
}

void YesNoCancelDialogScreen::on_cancel()
{
    answer(-1);
}

void YesNoCancelDialogScreen::answer(int result)
{
    DialogLayout::play_answer_sound();
    // The result is given before the pop, while the dialog is still on the stack.
    if (m_on_result) {
        m_on_result(result);
    }
    // Without a manager the dialog is not removed.
    if (m_manager) {
        m_manager->pop_screen();
    }
}

} // namespace kq::base_game
