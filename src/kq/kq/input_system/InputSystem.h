#pragma once

#include <cstdint>
#include <memory>

namespace kq::input_system {

class BaseInputDevice;
class InputContext;
class InputDeviceManager;
class InputEventHandler;

// The window's input: its devices, updated once a frame in the order they
// were added, post to the current context of one event handler.
class InputSystem
{
public:
    InputSystem();
    ~InputSystem();

    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    void add_device(std::shared_ptr<BaseInputDevice> device);
    std::shared_ptr<InputContext> create_context(uint32_t id);
    void update_devices();

    const std::shared_ptr<InputEventHandler>& handler() const { return m_handler; }
    const std::shared_ptr<InputDeviceManager>& device_manager() const { return m_device_manager; }

private:
    std::shared_ptr<InputEventHandler> m_handler;
    std::shared_ptr<InputDeviceManager> m_device_manager;
};

} // namespace kq::input_system
