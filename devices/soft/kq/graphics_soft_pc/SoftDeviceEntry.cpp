#include "kq/graphics_soft_pc/PixelMemory.h"
#include "kq/graphics_soft_pc/SoftGraphicsDevice.h"

// The library's entry point: the program loads libkq_soft.so and asks it for a device.
extern "C" kq::graphics::GraphicsDevice* kq_create_graphics_device(kq::graphics::GraphicsDeviceContext* registry)
{
    return new kq::graphics_soft_pc::SoftGraphicsDevice(registry);
}

// The pixel memory the device maps outside the heap, for a process that watches its own memory.
extern "C" uint64_t kq_soft_mapped_pixel_bytes()
{
    return kq::graphics_soft_pc::mapped_pixel_bytes();
}
