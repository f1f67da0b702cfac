#pragma once

#include <cstdint>
#include <istream>
#include <ostream>

namespace kq::graphics {

class GraphicsDevice;

// Base of everything that lives on one graphics device (shaders, textures,
// dynamic primitives): it knows its device but does not own it.
class DeviceResource
{
public:
    explicit DeviceResource(GraphicsDevice* device)
        : m_device(device)
    {
    }

    virtual ~DeviceResource() = default;
    virtual int32_t type_id() const = 0;
    virtual void load(std::istream& /*stream*/) {}
    virtual void save(std::ostream& /*stream*/) {}
    // Hooks for devices that lose their resources; ours never do.
    virtual void on_device_lost() {}
    virtual void on_device_reset() {}

    GraphicsDevice* device() const { return m_device; }

protected:
    GraphicsDevice* m_device;
};

} // namespace kq::graphics
