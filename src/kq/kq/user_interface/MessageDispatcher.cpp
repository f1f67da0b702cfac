/*
 * Sorts each message by type into one of three handler slots, making each handler on its first
 * message and reusing it after that. The handlers find the context through owner().
 */
#include "kq/user_interface/MessageDispatcher.h"

#include "kq/user_interface/CommandMessageHandler.h"
#include "kq/user_interface/CursorMessageHandler.h"
#include "kq/user_interface/SymbolMessageHandler.h"
#include "kq/user_interface/UserInterfaceContext.h"

namespace kq::user_interface {

MessageDispatcher::MessageDispatcher(UserInterfaceContext* owner)
    : m_owner(owner)
{
}

void MessageDispatcher::dispatch(const UserInterfaceMessage& message)
{
    int index;
    // Cursor types run from 0 through uim_last_cursor_message. Negative types and gaps between the
    // ranges are dropped.
    if (message.type >= 0 && message.type <= uim_last_cursor_message) {
        index = hi_cursor;
    } else if (message.type == uim_symbol) {
        index = hi_symbol;
    } else if (message.type >= uim_first_command && message.type <= uim_last_command) {
        index = hi_command;
    } else {
        return;
    }
    if (!m_handlers[index]) {
        m_handlers[index] = create_handler(index);
    }
    // Held here, so the handler outlives a dispatcher destroyed by its own message.
    const std::shared_ptr<MessageHandler> handler = m_handlers[index];
    handler->handle(message);
}

std::shared_ptr<MessageHandler> MessageDispatcher::create_handler(int index)
{
    switch (index) {
    case hi_cursor:
        // The cursor handler keeps the root that is current when it is made. With a null owner it
        // gets no root and drops every message.
        return std::make_shared<CursorMessageHandler>(m_owner ? m_owner->root() : nullptr, this);
    case hi_symbol:
        return std::make_shared<SymbolMessageHandler>(this);
    default:
        // Reached only for hi_command.
        return std::make_shared<CommandMessageHandler>(this);
    }
}

} // namespace kq::user_interface
