/*
 * Repeats a held key. start stores a copy of the message in one of two slots and points m_current
 * at it. update counts down and, at zero, dispatches a copy through the context's dispatcher. stop
 * clears the repeat only for a matching message.
 */
#include "kq/user_interface/MessageRepeaterController.h"

#include "kq/Exception.h"
#include "kq/user_interface/UserInterfaceContext.h"

namespace kq::user_interface {

namespace {

// Keeps the low 16 bits, as start and stop both do, so a symbol matches its repeat: 0x1F600
// becomes 0xF600.
int32_t utf16_unit(int32_t x)
{
    return x & 0xFFFF;
}

} // namespace

// m_initial_delay is declared before m_countdown, so it already holds its default here.
MessageRepeaterController::MessageRepeaterController(UserInterfaceContext* context)
    : m_context(context)
    , m_command_message(uim_backspace)
    , m_symbol_message(uim_symbol)
    , m_countdown(m_initial_delay)
{
}

void MessageRepeaterController::start(const UserInterfaceMessage& message)
{
    if (message.type == uim_symbol) {
        m_symbol_message = UserInterfaceMessage(uim_symbol, utf16_unit(message.x));
        m_current = &m_symbol_message;
    } else if (message.type >= uim_first_command && message.type <= uim_last_command) {
        m_command_message = UserInterfaceMessage(message.type);
        m_current = &m_command_message;
    } else {
        throw_unreachable("MessageRepeaterController", 41, "Non repeateble message");
    }
    // Every start waits the full initial delay again.
    m_countdown = m_initial_delay;
}

void MessageRepeaterController::stop(const UserInterfaceMessage& message)
{
    if (!m_current || m_current->type != message.type) {
        return;
    }
    if (message.type == uim_symbol && m_current->x != utf16_unit(message.x)) {
        return;
    }
    m_current = nullptr;
}

void MessageRepeaterController::update(float dt)
{
    if (!m_current) {
        return;
    }
    m_countdown -= dt;
    if (m_countdown <= 0) {
        // Overshoot is dropped: a countdown of 0.05 with dt 0.2 sends one message, and the
        // countdown becomes 0.1, not -0.05.
        m_countdown = m_interval;
        // A copy: the receivers may start or stop the repeat meanwhile.
        const UserInterfaceMessage message = *m_current;
        if (m_context) {
            m_context->dispatcher().dispatch(message);
        }
    }
}

} // namespace kq::user_interface
