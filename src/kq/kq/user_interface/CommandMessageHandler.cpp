#include "kq/user_interface/CommandMessageHandler.h"

#include "kq/user_interface/BaseControl.h"
#include "kq/user_interface/MessageDispatcher.h"
#include "kq/user_interface/UserInterfaceContext.h"

namespace kq::user_interface {

CommandMessageHandler::CommandMessageHandler(MessageDispatcher* dispatcher)
    : m_dispatcher(dispatcher)
{
}

void CommandMessageHandler::handle(const UserInterfaceMessage& message)
{
    UserInterfaceContext* owner = m_dispatcher->owner();
    if (!owner) {
        return;
    }
    // Held, so a handler that replaces the tree does not pull it away mid-walk.
    const std::shared_ptr<BaseControl> root = owner->root();
    if (root) {
        root->route_command_message(message);
    }
}

} // namespace kq::user_interface
