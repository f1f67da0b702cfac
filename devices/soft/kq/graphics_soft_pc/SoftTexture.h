#pragma once

#include <memory>
#include <mutex>

#include "kq/TypeIdRegistry.h"
#include "kq/graphics/DeviceTexture.h"
#include "kq/graphics_soft_pc/TexelBuffer.h"

namespace kq::graphics_soft_pc {

// A texture of the software device. Loading threads fill it while the main
// thread draws: writes go to a private buffer that unlock publishes, and a
// draw takes the published buffer, which stays valid as long as it is held.
class SoftTexture : public graphics::DeviceTexture
{
    KQ_TYPE_ID_DECLARE()

public:
    static constexpr uint32_t max_side = 8192;

    explicit SoftTexture(graphics::GraphicsDevice* device);

    void allocate(uint32_t width, uint32_t height, uint32_t format) override;
    void write_pixels(const void* pixels, uint32_t source_x, uint32_t source_y, uint32_t pitch, uint32_t x,
                      uint32_t y, uint32_t width, uint32_t height) override;
    void lock(uint32_t x, uint32_t y, uint32_t width, uint32_t height, uint32_t mode) override;
    void unlock() override;
    uint8_t* texels_in_place(uint32_t& pitch) override;

    // The texels as of the last unlock (zeros after allocate; an empty buffer before).
    std::shared_ptr<const TexelBuffer> texels() const;

private:
    // The published buffer, its zeros made on first need after allocate; m_mutex held.
    const std::shared_ptr<const TexelBuffer>& published() const;

    mutable std::mutex m_mutex;
    // Null after allocate until the zeros are needed: a load locks the whole
    // texture at once and never reads them.
    mutable std::shared_ptr<const TexelBuffer> m_published;
    std::shared_ptr<TexelBuffer> m_pending;
    bool m_locked = false;
    // The pending texels hold whatever their allocation held: nothing written yet.
    bool m_pending_unset = false;
    uint32_t m_lock_x = 0;
    uint32_t m_lock_y = 0;
    uint32_t m_lock_width = 0;
    uint32_t m_lock_height = 0;
};

} // namespace kq::graphics_soft_pc
