#include "kq/graphics_soft_pc/TexelBuffer.h"

#include "kq/graphics_soft_pc/PixelMath.h"

namespace kq::graphics_soft_pc {

TexelBuffer::TexelBuffer(uint32_t width, uint32_t height)
    : m_width(width), m_height(height), m_texels(size_t(width) * height, 0),
      m_premultiplied(size_t(width) * height, 0)
{
}

void TexelBuffer::prepare(uint32_t x, uint32_t y, uint32_t width, uint32_t height)
{
    for (uint32_t row_index = y; row_index < y + height; ++row_index) {
        const uint32_t* source = row(row_index);
        uint32_t* target = m_premultiplied.data() + size_t(row_index) * m_width;
        for (uint32_t column = x; column < x + width; ++column) {
            const uint32_t texel = source[column];
            const uint32_t alpha = alpha_of(texel);
            target[column] = pack(mul255(channel(texel, 16), alpha), mul255(channel(texel, 8), alpha),
                                  mul255(channel(texel, 0), alpha), alpha);
        }
    }
    uint32_t all = alpha_mask;
    for (const uint32_t texel : m_texels) {
        all &= texel;
    }
    m_opaque = !empty() && (all & alpha_mask) == alpha_mask;
}

} // namespace kq::graphics_soft_pc
