#pragma once

#include <cstdint>
#include <memory>

#include "kq/graphics/DeviceTexture.h"

namespace kq::graphics {

// Keeps an area from (0, 0) of a texture locked for writing while it is in
// scope, and the texture alive with it; the unlock also runs when an
// exception leaves the scope.
class TextureLock
{
public:
    TextureLock(std::shared_ptr<DeviceTexture> texture, uint32_t width, uint32_t height);
    ~TextureLock();

    TextureLock(const TextureLock&) = delete;
    TextureLock& operator=(const TextureLock&) = delete;

private:
    std::shared_ptr<DeviceTexture> m_texture;
};

} // namespace kq::graphics
