#pragma once

#include <cstdint>

#include "kq/graphics/DeviceResource.h"

namespace kq::graphics {

// What an effect pass draws once its samplers, states and shaders are set:
// geometry on one device. Built by its owner, never loaded or saved.
class BasePrimitive : public DeviceResource
{
public:
    explicit BasePrimitive(GraphicsDevice* device)
        : DeviceResource(device)
    {
    }

    // Hands the geometry to the device; 0.
    virtual int32_t draw() = 0;
};

} // namespace kq::graphics
