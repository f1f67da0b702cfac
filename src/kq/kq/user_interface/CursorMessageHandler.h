#pragma once

#include <memory>

#include "kq/user_interface/MessageHandler.h"

namespace kq::user_interface {

class BaseControl;
class MessageDispatcher;

// Routes cursor messages from the root down the tree by hit testing.
class CursorMessageHandler : public MessageHandler
{
public:
    CursorMessageHandler(const std::shared_ptr<BaseControl>& root, MessageDispatcher* dispatcher);

    void handle(const UserInterfaceMessage& message) override;

private:
    // Not owned: the context owns the root; held only while a message runs.
    std::weak_ptr<BaseControl> m_root;
    MessageDispatcher* m_dispatcher;
};

} // namespace kq::user_interface
