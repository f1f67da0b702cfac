#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "kq/input_system/BaseInput.h"

namespace kq::input_system {

class InputEventHandler;

// A device holds its inputs by number. When an input's value changes it
// posts the change, and the input posts what follows from it, to the
// current context of the handler it was given when it joined an input system.
class BaseInputDevice
{
public:
    using Inputs = std::map<int32_t, std::shared_ptr<BaseInput>>;

    explicit BaseInputDevice(int32_t device_type);
    virtual ~BaseInputDevice();

    BaseInputDevice(const BaseInputDevice&) = delete;
    BaseInputDevice& operator=(const BaseInputDevice&) = delete;

    // The event of the input with its current value; nothing without an
    // input of that id or without a current context.
    virtual void post_input_event(int32_t input_id, int32_t kind);
    // One UTF-16 unit, to the current context.
    virtual void post_symbol(uint16_t unit);
    virtual void enable_changed(bool enabled);
    // Reads the device and posts what changed since the last update.
    virtual void update();
    virtual void on_connection_changed(bool attached);

    void set_enabled(bool enabled);
    bool is_enabled() const { return m_enabled; }
    int32_t device_type() const { return m_device_type; }

    void set_handler(std::shared_ptr<InputEventHandler> handler) { m_handler = std::move(handler); }
    const std::shared_ptr<InputEventHandler>& handler() const { return m_handler; }

    const Inputs& inputs() const { return m_inputs; }
    BaseInput* find_input(int32_t input_id) const;

protected:
    void add_input(std::shared_ptr<BaseInput> input);
    // A new value: stored, its change posted, then the input's own reaction.
    // Nothing for a value the input already has or an unknown input.
    void change_value(int32_t input_id, int32_t value);
    // Attach and detach events carry only the device type and the kind.
    void post_connection_event(int32_t kind);

private:
    int32_t m_device_type;
    bool m_enabled = false;
    Inputs m_inputs;
    std::shared_ptr<InputEventHandler> m_handler;
};

} // namespace kq::input_system
