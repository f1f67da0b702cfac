/*
 * Keeps a texture's texels in two buffers under one mutex. lock makes a pending buffer (left unset
 * for a whole-texture lock, otherwise a copy of the published texels), write_pixels or
 * texels_in_place fill it, and unlock prepares and publishes it. Readers take the published buffer
 * through texels and keep their own reference while a later unlock replaces it. allocate only
 * records the size, and published makes the zeros on first need. A second lock, writes outside a
 * lock and an unlock without a lock all throw.
 */
#include "kq/graphics_soft_pc/SoftTexture.h"

#include <cstring>
#include <string>

#include "kq/Exception.h"
#include "kq/graphics/DeviceCodes.h"

namespace kq::graphics_soft_pc {

KQ_TYPE_ID_DEFINE(SoftTexture)

namespace {

// The red and blue swap in write_pixels reads four RGBA bytes as one word, which gives red in the
// low byte only on little-endian machines.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "texels are converted from little-endian words");

// The sums are in 64 bits so x + width cannot wrap: x 10 and width 0xFFFFFFFF would wrap to 9 in
// 32 bits and pass.
bool inside(uint64_t x, uint64_t y, uint64_t width, uint64_t height, uint64_t area_x, uint64_t area_y,
            uint64_t area_width, uint64_t area_height)
{
    return x >= area_x && y >= area_y && x + width <= area_x + area_width && y + height <= area_y + area_height;
}

std::string rectangle_text(uint32_t x, uint32_t y, uint32_t width, uint32_t height)
{
    return std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(width) + " x "
           + std::to_string(height);
}

} // namespace

SoftTexture::SoftTexture(graphics::GraphicsDevice* device)
    : DeviceTexture(device), m_published(std::make_shared<TexelBuffer>(0, 0))
{
}

void SoftTexture::allocate(uint32_t width, uint32_t height, uint32_t format)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_locked) {
        KQ_THROW_UNREACHABLE("SoftTexture::allocate while locked");
    }
    if (format != graphics::tf_rgba8 || width > max_side || height > max_side) {
        KQ_THROW_UNREACHABLE("SoftTexture::allocate: format " + std::to_string(format) + ", "
                             + std::to_string(width) + " x " + std::to_string(height));
    }
    // Holders of the old texels keep them; zeros of the new size are made only when a reader or a
    // partial lock asks.
    m_published.reset();
    m_width = width;
    m_height = height;
}

void SoftTexture::lock(uint32_t x, uint32_t y, uint32_t width, uint32_t height, uint32_t mode)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    // Only write locks are accepted, and the rectangle must lie inside the allocated size.
    if (m_locked || mode != graphics::lm_write || !inside(x, y, width, height, 0, 0, m_width, m_height)) {
        KQ_THROW_UNREACHABLE("SoftTexture::lock: " + rectangle_text(x, y, width, height) + ", mode "
                             + std::to_string(mode));
    }
    // A whole-texture lock may lose the old content, so it starts afresh; its
    // zeros are made only if the writes leave some texel unset.
    m_pending_unset = x == 0 && y == 0 && width == m_width && height == m_height;
    if (m_pending_unset) {
        m_pending = std::make_shared<TexelBuffer>(m_width, m_height, TexelBuffer::Unset());
    } else {
        // A partial lock copies the published texels so those outside the locked rectangle
        // survive.
        m_pending = std::make_shared<TexelBuffer>(*published());
    }
    m_locked = true;
    m_lock_x = x;
    m_lock_y = y;
    m_lock_width = width;
    m_lock_height = height;
}

void SoftTexture::write_pixels(const void* pixels, uint32_t source_x, uint32_t source_y, uint32_t pitch, uint32_t x,
                               uint32_t y, uint32_t width, uint32_t height)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_locked || !inside(x, y, width, height, m_lock_x, m_lock_y, m_lock_width, m_lock_height)
        || (pixels == nullptr && width != 0 && height != 0) || (uint64_t(source_x) + width) * 4 > pitch) {
        KQ_THROW_UNREACHABLE("SoftTexture::write_pixels: " + rectangle_text(x, y, width, height) + ", pitch "
                             + std::to_string(pitch));
    }
    // A first write that covers less than the whole texture needs the zeros the unset buffer
    // lacks; once any write has happened later writes leave the buffer as it is.
    if (m_pending_unset && (x != 0 || y != 0 || width != m_width || height != m_height)) {
        m_pending->clear();
    }
    m_pending_unset = false;
    const auto* source = static_cast<const uint8_t*>(pixels);
    for (uint32_t row = 0; row < height; ++row) {
        const uint8_t* from = source + (size_t(source_y) + row) * pitch + size_t(source_x) * 4;
        uint32_t* to = m_pending->row(y + row) + x;
        // Images are red, green, blue, alpha bytes; texels are packed 0xAARRGGBB. Read as one
        // little-endian word, only red and blue trade places (a form the compiler vectorises).
        for (uint32_t column = 0; column < width; ++column, from += 4) {
            uint32_t bytes;
            std::memcpy(&bytes, from, 4);
            // Bytes 11 22 33 44 (red 0x11, alpha 0x44) read as 0x44332211 and become 0x44112233.
            to[column] = (bytes & 0xFF00FF00u) | ((bytes >> 16) & 0xFFu) | ((bytes & 0xFFu) << 16);
        }
    }
}

uint8_t* SoftTexture::texels_in_place(uint32_t& pitch)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    // A null return also leaves the pitch 0.
    pitch = 0;
    // Only a fresh whole-texture lock: the caller writes every texel.
    if (!m_locked || !m_pending_unset) {
        return nullptr;
    }
    // The caller now owns every texel, so neither unlock nor a later write_pixels zeros the
    // buffer; rows are handed out packed, m_width x 4 bytes apart.
    m_pending_unset = false;
    pitch = m_width * 4;
    return reinterpret_cast<uint8_t*>(m_pending->row(0));
}

void SoftTexture::unlock()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_locked) {
        KQ_THROW_UNREACHABLE("SoftTexture::unlock without a lock");
    }
    // A whole-texture lock with no writes publishes zeros instead of whatever the allocation held.
    if (m_pending_unset) {
        m_pending->clear();
        m_pending_unset = false;
    }
    m_pending->prepare(m_lock_x, m_lock_y, m_lock_width, m_lock_height);
    // Readers still holding the previous buffer keep it valid until they drop it.
    m_published = std::move(m_pending);
    m_pending.reset();
    m_locked = false;
}

std::shared_ptr<const TexelBuffer> SoftTexture::texels() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return published();
}

const std::shared_ptr<const TexelBuffer>& SoftTexture::published() const
{
    // m_published is mutable so the const texels can create the zeros; callers hold m_mutex.
    if (!m_published) {
        m_published = std::make_shared<TexelBuffer>(m_width, m_height);
    }
    return m_published;
}

} // namespace kq::graphics_soft_pc
