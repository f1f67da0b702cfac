#pragma once

#include <cstdint>

namespace kq::graphics {

// Flags of GraphicsDevice::clear; the window clears with all three (7).
enum ClearFlag : uint32_t
{
    cf_target = 1,    // fill the back buffer with the device's colour
    cf_z_buffer = 2,  // set the depth buffer to the given depth
    cf_stencil = 4,   // set the stencil buffer to the given value
};

// Pixel formats of DeviceTexture::allocate.
enum TextureFormat : uint32_t
{
    tf_rgba8 = 2,  // 4 bytes per pixel: red, green, blue, alpha (an Image's layout)
};

// Modes of DeviceTexture::lock.
enum LockMode : uint32_t
{
    lm_write = 1,  // the locked area is about to be overwritten; its old content may be lost
};

// First argument of the two draw operations.
enum PrimitiveType : uint32_t
{
    pt_triangle_list = 0,  // every three vertices (or indices) make one triangle
};

} // namespace kq::graphics
