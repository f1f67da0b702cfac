#pragma once

#include <cstdint>

#include "kq/graphics/DeviceResource.h"

namespace kq::graphics {

// A texture of a device library. Textures are filled by allocate, then
// lock, write_pixels and unlock; the size they report is their allocated size.
class DeviceTexture : public DeviceResource
{
public:
    explicit DeviceTexture(GraphicsDevice* device)
        : DeviceResource(device)
    {
    }

    // Storage for width x height pixels of a TextureFormat (tf_rgba8).
    virtual void allocate(uint32_t width, uint32_t height, uint32_t format) = 0;
    // Copies width x height pixels from (source_x, source_y) of `pixels`, whose
    // rows are `pitch` bytes apart, to (x, y) of the texture. The area must be
    // locked and inside the texture; devices throw the engine exception otherwise.
    virtual void write_pixels(const void* pixels, uint32_t source_x, uint32_t source_y, uint32_t pitch, uint32_t x,
                              uint32_t y, uint32_t width, uint32_t height) = 0;
    // Opens an area for writing (a LockMode, lm_write); one lock at a time.
    virtual void lock(uint32_t x, uint32_t y, uint32_t width, uint32_t height, uint32_t mode) = 0;
    virtual void unlock() = 0;
    // While the whole texture is locked, its texels to be written in place
    // (blue, green, red, alpha bytes, rows `pitch` bytes apart), every one of
    // them before the unlock; null where the device only takes write_pixels.
    virtual uint8_t* texels_in_place(uint32_t& pitch)
    {
        pitch = 0;
        return nullptr;
    }

    uint32_t width() const { return m_width; }
    uint32_t height() const { return m_height; }

protected:
    uint32_t m_width = 0;
    uint32_t m_height = 0;
};

} // namespace kq::graphics
