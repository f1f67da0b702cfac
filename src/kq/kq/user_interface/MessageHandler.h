#pragma once

#include "kq/user_interface/UserInterfaceMessage.h"

namespace kq::user_interface {

// Takes the messages of one kind (cursor, symbol or command) from the dispatcher.
class MessageHandler
{
public:
    virtual ~MessageHandler() = default;

    virtual void handle(const UserInterfaceMessage& message) = 0;
};

} // namespace kq::user_interface
