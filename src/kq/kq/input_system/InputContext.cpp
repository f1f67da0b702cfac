#include "kq/input_system/InputContext.h"

#include "kq/input_system/InputEventListener.h"

namespace kq::input_system {

void InputContext::subscribe(const InputKey& key, std::shared_ptr<InputEventListener> listener)
{
    m_event_listeners[key].push_back(std::move(listener));
}

void InputContext::subscribe_symbols(int32_t device_type, std::shared_ptr<InputEventListener> listener)
{
    m_symbol_listeners[device_type].push_back(std::move(listener));
}

// Over a copy of the list: a listener may subscribe while it hears, and
// each one stays alive through its own call.
void InputContext::post_event(const InputEvent& event)
{
    const auto found = m_event_listeners.find(event.key);
    if (found == m_event_listeners.end()) {
        return;
    }
    const Listeners listeners = found->second;
    for (const auto& listener : listeners) {
        listener->on_input_event(event);
    }
}

void InputContext::post_symbol(int32_t device_type, uint16_t unit)
{
    const auto found = m_symbol_listeners.find(device_type);
    if (found == m_symbol_listeners.end()) {
        return;
    }
    const Listeners listeners = found->second;
    for (const auto& listener : listeners) {
        listener->on_symbol_event(unit);
    }
}

} // namespace kq::input_system
