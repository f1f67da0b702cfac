/*
 * Hit-tests each cursor message at the root. The message's point is brought into the root's local
 * space, the root reports it as inside or outside, and route_cursor_message carries it down the
 * tree with that state. A root that is gone, hidden or disabled drops the message.
 */
#include "kq/user_interface/CursorMessageHandler.h"

#include "kq/user_interface/BaseControl.h"
#include "kq/user_interface/CursorManager.h"
#include "kq/user_interface/MessageDispatcher.h"
#include "kq/user_interface/UserInterfaceContext.h"

namespace kq::user_interface {

CursorMessageHandler::CursorMessageHandler(const std::shared_ptr<BaseControl>& root, MessageDispatcher* dispatcher)
    : m_root(root)
    , m_dispatcher(dispatcher)
{
}

void CursorMessageHandler::handle(const UserInterfaceMessage& message)
{
    const std::shared_ptr<BaseControl> root = m_root.lock();
    if (!root || !root->m_visible || !root->m_enabled) {
        return;
    }
    const BaseControl::Matrix::Vector local =
        root->inverse_local_transform().transform({float(message.x), float(message.y), 0.0f, 1.0f});
    int32_t state = cs_outside;
    if (root->hit_test(local[0], local[1])) {
        state = cs_inside;
        UserInterfaceContext* owner = m_dispatcher->owner();
        if (owner && owner->cursor_manager()) {
            // While inside, the current cursor is set again on each message, which replaces any
            // shape from show_system_cursor_shape.
            owner->cursor_manager()->apply_current_cursor();
        }
    }
    root->route_cursor_message(message, state);
}

} // namespace kq::user_interface
