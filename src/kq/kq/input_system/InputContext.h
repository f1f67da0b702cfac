#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>

#include "kq/input_system/InputEvent.h"
#include "kq/input_system/InputKey.h"

namespace kq::input_system {

class InputEventListener;

// Who hears what: listeners by event key, and listeners of the characters
// a kind of device posts, each list in subscription order.
class InputContext
{
public:
    using Listeners = std::list<std::shared_ptr<InputEventListener>>;

    void subscribe(const InputKey& key, std::shared_ptr<InputEventListener> listener);
    void subscribe_symbols(int32_t device_type, std::shared_ptr<InputEventListener> listener);

    // An event or character nobody subscribed to is ignored.
    void post_event(const InputEvent& event);
    void post_symbol(int32_t device_type, uint16_t unit);

    const std::map<InputKey, Listeners>& event_listeners() const { return m_event_listeners; }
    const std::map<int32_t, Listeners>& symbol_listeners() const { return m_symbol_listeners; }

private:
    std::map<InputKey, Listeners> m_event_listeners;
    std::map<int32_t, Listeners> m_symbol_listeners;
};

} // namespace kq::input_system
