/*
 * Hands a symbol message to the focused control of the dispatcher's owning context. It drops the
 * message when there is no context, no focus, or the focused control is hidden or disabled.
 */
#include "kq/user_interface/SymbolMessageHandler.h"

#include "kq/user_interface/BaseControl.h"
#include "kq/user_interface/MessageDispatcher.h"
#include "kq/user_interface/UserInterfaceContext.h"

namespace kq::user_interface {

SymbolMessageHandler::SymbolMessageHandler(MessageDispatcher* dispatcher)
    : m_dispatcher(dispatcher)
{
}

void SymbolMessageHandler::handle(const UserInterfaceMessage& message)
{
    UserInterfaceContext* owner = m_dispatcher->owner();
    BaseControl* focused = owner ? owner->focused_control() : nullptr;
    if (focused && focused->m_visible && focused->m_enabled) {
        focused->on_symbol_message(message);
    }
}

} // namespace kq::user_interface
