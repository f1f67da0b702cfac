#pragma once

#include "kq/user_interface/BaseController.h"
#include "kq/user_interface/UserInterfaceMessage.h"

namespace kq::user_interface {

class UserInterfaceContext;

// Repeats a held key: the same message again after the initial delay, then
// once every interval, at most once a frame, through the context's dispatcher.
class MessageRepeaterController : public BaseController
{
public:
    explicit MessageRepeaterController(UserInterfaceContext* context);

    MessageRepeaterController(const MessageRepeaterController&) = delete;
    MessageRepeaterController& operator=(const MessageRepeaterController&) = delete;

    // A symbol (8) or a command (9-22); replaces what repeats. Any other
    // type raises the unreachable-point exception and changes nothing.
    void start(const UserInterfaceMessage& message);
    // Ends the repeat when it is of this message (for a symbol, this character).
    void stop(const UserInterfaceMessage& message);
    // Forgets what repeats.
    void clear() { m_current = nullptr; }
    void update(float dt) override;

    // What repeats, or null.
    const UserInterfaceMessage* current() const { return m_current; }

    float m_interval = 0.1f;
    float m_initial_delay = 0.75f;

private:
    UserInterfaceContext* m_context;
    UserInterfaceMessage m_command_message;
    UserInterfaceMessage m_symbol_message;
    const UserInterfaceMessage* m_current = nullptr;
    float m_countdown;
};

} // namespace kq::user_interface
