/*
 * Creates contexts by id; only the first ever made becomes current, and replacing its id leaves
 * current unchanged.
 */
#include "kq/input_system/InputEventHandler.h"

#include "kq/input_system/InputContext.h"

namespace kq::input_system {

std::shared_ptr<InputContext> InputEventHandler::create_context(uint32_t id)
{
    auto context = std::make_shared<InputContext>();
    if (!m_current) {
        m_current = context;
    }
    m_contexts[id] = context;
    return context;
}

} // namespace kq::input_system
