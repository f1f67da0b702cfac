#pragma once

#include <cstdint>

#include "kq/input_system/InputEvent.h"

namespace kq::input_system {

// Receives the events and characters it subscribed to in an input context.
class InputEventListener
{
public:
    virtual ~InputEventListener() = default;

    virtual void on_input_event(const InputEvent& event) = 0;
    // One UTF-16 code unit.
    virtual void on_symbol_event(uint16_t unit) = 0;
};

} // namespace kq::input_system
