#pragma once

#include "kq/user_interface/MessageHandler.h"

namespace kq::user_interface {

class MessageDispatcher;

// Gives typed characters to the focused control while it is visible and enabled.
class SymbolMessageHandler : public MessageHandler
{
public:
    explicit SymbolMessageHandler(MessageDispatcher* dispatcher);

    void handle(const UserInterfaceMessage& message) override;

private:
    MessageDispatcher* m_dispatcher;
};

} // namespace kq::user_interface
