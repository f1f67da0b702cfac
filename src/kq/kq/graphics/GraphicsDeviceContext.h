#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "kq/resource_manager/ResourceID.h"

namespace kq::graphics {

class GraphicsDevice;

// The device registry: a device's slot is the device index that resource ids
// name it by. Slots do not own their devices (the window does); a removed
// device leaves an empty slot that the next device takes.
class GraphicsDeviceContext
{
public:
    // Slots 0 ... 254: index 255 in a resource id means "no device".
    static constexpr size_t max_devices = resource_manager::ResourceID::no_device;

    GraphicsDeviceContext() = default;
    GraphicsDeviceContext(const GraphicsDeviceContext&) = delete;
    GraphicsDeviceContext& operator=(const GraphicsDeviceContext&) = delete;

    // The process-wide registry, installed by the window's device loader.
    static std::shared_ptr<GraphicsDeviceContext> current();
    static void set_current(std::shared_ptr<GraphicsDeviceContext> registry);

    // Puts the device into the lowest empty slot (or a new one at the end)
    // and writes that slot into its registry index. Throws the engine
    // exception for a null device or when all slots are taken.
    void add_device(GraphicsDevice* device);
    // Empties the device's slot when it holds this device.
    void remove_device(const GraphicsDevice* device);

    // The device in a slot, or null.
    GraphicsDevice* find_device(uint8_t index) const;
    // The device in a slot; throws the engine exception naming the index
    // when the slot holds none.
    GraphicsDevice& device(uint8_t index) const;
    size_t slot_count() const;

    // The device of a resource id in the current registry; throws the engine
    // exception naming the index when there is none.
    static GraphicsDevice& device_of(const resource_manager::ResourceID& id);

private:
    mutable std::mutex m_mutex;
    std::vector<GraphicsDevice*> m_devices;
};

} // namespace kq::graphics
