#pragma once

#include "kq/user_interface/MessageHandler.h"

namespace kq::user_interface {

class MessageDispatcher;

// Offers command messages to the whole tree, topmost subtrees first.
class CommandMessageHandler : public MessageHandler
{
public:
    explicit CommandMessageHandler(MessageDispatcher* dispatcher);

    void handle(const UserInterfaceMessage& message) override;

private:
    MessageDispatcher* m_dispatcher;
};

} // namespace kq::user_interface
