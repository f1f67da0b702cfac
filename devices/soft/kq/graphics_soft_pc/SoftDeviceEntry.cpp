#include "kq/graphics_soft_pc/SoftGraphicsDevice.h"

// The library's entry point: the program loads libkq_soft.so and asks it for a device.
extern "C" kq::graphics::GraphicsDevice* kq_create_graphics_device(kq::graphics::GraphicsDeviceContext* registry)
{
    return new kq::graphics_soft_pc::SoftGraphicsDevice(registry);
}
