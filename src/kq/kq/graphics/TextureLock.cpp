/*
 * Locks the texture's area from (0, 0) for writing on construction and unlocks it on destruction;
 * a null texture throws before any lock.
 */
#include "kq/graphics/TextureLock.h"

#include "kq/Exception.h"
#include "kq/graphics/DeviceCodes.h"

namespace kq::graphics {

TextureLock::TextureLock(std::shared_ptr<DeviceTexture> texture, uint32_t width, uint32_t height)
    : m_texture(std::move(texture))
{
    if (!m_texture) {
        KQ_THROW_UNREACHABLE("TextureLock::TextureLock: no texture");
    }
    m_texture->lock(0, 0, width, height, lm_write);
}

TextureLock::~TextureLock()
{
    m_texture->unlock();
}

} // namespace kq::graphics
