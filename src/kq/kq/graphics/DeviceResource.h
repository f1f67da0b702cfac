#pragma once

#include <cstdint>
#include <istream>
#include <ostream>

#include "kq/resource_manager/BaseResource.h"

namespace kq::graphics {

class GraphicsDevice;

// Base of everything that lives on one graphics device (shaders, textures,
// dynamic primitives): a resource that knows its device but does not own it.
class DeviceResource : public resource_manager::BaseResource
{
public:
    explicit DeviceResource(GraphicsDevice* device)
        : m_device(device)
    {
    }

    ~DeviceResource() override = default;
    int32_t type_id() const override = 0;
    void load(std::istream& /*stream*/) override {}
    void save(std::ostream& /*stream*/) override {}
    // Hooks for devices that lose their resources; ours never do.
    virtual void on_device_lost() {}
    virtual void on_device_reset() {}

    GraphicsDevice* device() const { return m_device; }

protected:
    GraphicsDevice* m_device;
};

} // namespace kq::graphics
