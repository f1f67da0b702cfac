#pragma once

#include <array>
#include <memory>

#include "kq/user_interface/MessageHandler.h"
#include "kq/user_interface/UserInterfaceMessage.h"

namespace kq::user_interface {

class UserInterfaceContext;

// Sorts messages by type into the cursor, symbol and command handlers, each
// made on first use. Types outside 0-22 are dropped.
class MessageDispatcher
{
public:
    explicit MessageDispatcher(UserInterfaceContext* owner);

    MessageDispatcher(const MessageDispatcher&) = delete;
    MessageDispatcher& operator=(const MessageDispatcher&) = delete;

    void dispatch(const UserInterfaceMessage& message);

    UserInterfaceContext* owner() const { return m_owner; }

private:
    enum HandlerIndex
    {
        hi_cursor = 0,
        hi_symbol = 1,
        hi_command = 2,
    };

    std::shared_ptr<MessageHandler> create_handler(int index);

    UserInterfaceContext* m_owner;
    std::array<std::shared_ptr<MessageHandler>, 3> m_handlers;
};

} // namespace kq::user_interface
