/*
 * A pass-through control that reacts only to pointer moves. On each move reaching it in its chosen
 * routing state, it asks the context's cursor manager to select its named cursor and to show or
 * hide it.
 */
#include "kq/base_game/CursorHolderControl.h"

#include "kq/user_interface/CursorManager.h"
#include "kq/user_interface/UserInterfaceContext.h"

namespace kq::base_game {

CursorHolderControl::CursorHolderControl(user_interface::UserInterfaceContext* context, const std::string& name)
    : BaseControl(name, context)
{
    m_pass_through = true;
}

void CursorHolderControl::on_cursor_message(const user_interface::UserInterfaceMessage& message, int32_t state)
{
    // Only pointer moves in exactly m_state count; button messages, other routing states, or a
    // control with no context leave the cursor as it is.
    if (message.type != user_interface::uim_cursor_move || state != m_state || !context()) {
        return;
    }
    const std::shared_ptr<user_interface::CursorManager>& cursors = context()->cursor_manager();
    if (!cursors) {
        return;
    }
    cursors->set_cursor(m_cursor_name);
    // When the manager has a cursor control, m_show_cursor decides that control's visibility and
    // the system pointer is hidden either way; otherwise m_show_cursor goes to the system pointer.
    if (const std::shared_ptr<user_interface::BaseControl>& cursor = cursors->cursor_control()) {
        // The animated cursor stands in for the system pointer.
        cursors->show_system_cursor(false);
        cursor->m_visible = m_show_cursor;
    } else {
        cursors->show_system_cursor(m_show_cursor);
    }
}

} // namespace kq::base_game
