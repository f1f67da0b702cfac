/*
 * Keeps the process-wide device registry behind a shared pointer that is swapped atomically, and a
 * mutex-guarded slot table of device pointers the registry does not own. add_device reuses the
 * lowest empty slot and writes it into the device. remove_device empties a slot only while it
 * still holds that device. device_of resolves a resource id's device index through the current
 * registry and throws when there is no registry or no device in that slot.
 */
#include "kq/graphics/GraphicsDeviceContext.h"

#include <atomic>
#include <string>

#include "kq/Exception.h"
#include "kq/graphics/GraphicsDevice.h"

namespace kq::graphics {

namespace {

std::shared_ptr<GraphicsDeviceContext>& current_registry()
{
    // A function-local static, so it exists at first use whatever the order of static
    // initialisation; current and set_current reach it only through atomic load and store.
    static std::shared_ptr<GraphicsDeviceContext> registry;
    return registry;
}

[[noreturn]] void no_device_at(uint8_t index)
{
    KQ_THROW_UNREACHABLE("no graphics device at device index " + std::to_string(index));
}

} // namespace

std::shared_ptr<GraphicsDeviceContext> GraphicsDeviceContext::current()
{
    return std::atomic_load(&current_registry());
}

void GraphicsDeviceContext::set_current(std::shared_ptr<GraphicsDeviceContext> registry)
{
    std::atomic_store(&current_registry(), std::move(registry));
}

void GraphicsDeviceContext::add_device(GraphicsDevice* device)
{
    if (device == nullptr) {
        KQ_THROW_UNREACHABLE("GraphicsDeviceContext::add_device: no device");
    }
    const std::lock_guard<std::mutex> lock(m_mutex);
    size_t slot = 0;
    // The first empty slot wins: {A, null, B} gives slot 1, while {A, B} gives slot 2, which
    // equals the size and is appended.
    while (slot < m_devices.size() && m_devices[slot] != nullptr) {
        ++slot;
    }
    if (slot == m_devices.size()) {
        // The index must fit the byte of a resource id without reading as "no device".
        if (slot >= max_devices) {
            KQ_THROW_UNREACHABLE("GraphicsDeviceContext::add_device: all " + std::to_string(max_devices)
                                 + " device slots are taken");
        }
        m_devices.push_back(device);
    } else {
        m_devices[slot] = device;
    }
    // The cast keeps the value, since slot is below max_devices (255) here.
    device->m_registry_index = uint8_t(slot);
}

void GraphicsDeviceContext::remove_device(const GraphicsDevice* device)
{
    if (device == nullptr) {
        return;
    }
    const std::lock_guard<std::mutex> lock(m_mutex);
    const size_t slot = device->m_registry_index;
    // Comparing the pointer keeps a second remove, or a device whose slot was since given to
    // another, from emptying someone else's slot.
    if (slot < m_devices.size() && m_devices[slot] == device) {
        m_devices[slot] = nullptr;
    }
}

GraphicsDevice* GraphicsDeviceContext::find_device(uint8_t index) const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return index < m_devices.size() ? m_devices[index] : nullptr;
}

GraphicsDevice& GraphicsDeviceContext::device(uint8_t index) const
{
    GraphicsDevice* device = find_device(index);
    if (device == nullptr) {
        no_device_at(index);
    }
    return *device;
}

size_t GraphicsDeviceContext::slot_count() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_devices.size();
}

GraphicsDevice& GraphicsDeviceContext::device_of(const resource_manager::ResourceID& id)
{
    // The local copy keeps the registry alive through the lookup even if set_current replaces it
    // meanwhile.
    const std::shared_ptr<GraphicsDeviceContext> registry = current();
    if (!registry) {
        no_device_at(id.device_index());
    }
    return registry->device(id.device_index());
}

} // namespace kq::graphics
