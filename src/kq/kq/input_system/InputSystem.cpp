/*
 * Wires devices to one shared event handler and updates them in the order added; contexts come
 * from that handler, so every device posts to its current context.
 */
#include "kq/input_system/InputSystem.h"

#include "kq/input_system/BaseInputDevice.h"
#include "kq/input_system/InputContext.h"
#include "kq/input_system/InputDeviceManager.h"
#include "kq/input_system/InputEventHandler.h"

namespace kq::input_system {

InputSystem::InputSystem()
    : m_handler(std::make_shared<InputEventHandler>())
    , m_device_manager(std::make_shared<InputDeviceManager>())
{
}

InputSystem::~InputSystem() = default;

void InputSystem::add_device(std::shared_ptr<BaseInputDevice> device)
{
    // The handler is set before the device joins, so its first update can already post.
    device->set_handler(m_handler);
    m_device_manager->add_device(std::move(device));
}

std::shared_ptr<InputContext> InputSystem::create_context(uint32_t id)
{
    return m_handler->create_context(id);
}

void InputSystem::update_devices()
{
    // A copy: a listener may add a device while it hears.
    const InputDeviceManager::Devices devices = m_device_manager->devices();
    for (const auto& device : devices) {
        device->update();
    }
}

} // namespace kq::input_system
