#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kq::graphics_soft_pc {

// The pixels of one texture version. Published buffers never change: a
// texture writes into a copy and publishes it at unlock, so a recorded draw
// keeps exactly the texels it was given.
class TexelBuffer
{
public:
    TexelBuffer(uint32_t width, uint32_t height);

    // Fills the premultiplied copy of a rectangle and classifies the buffer;
    // called once the rectangle holds its final texels.
    void prepare(uint32_t x, uint32_t y, uint32_t width, uint32_t height);

    uint32_t width() const { return m_width; }
    uint32_t height() const { return m_height; }
    bool empty() const { return m_width == 0 || m_height == 0; }
    // Every texel has alpha 255.
    bool opaque() const { return m_opaque; }

    const uint32_t* row(uint32_t y) const { return m_texels.data() + size_t(y) * m_width; }
    uint32_t* row(uint32_t y) { return m_texels.data() + size_t(y) * m_width; }
    // Colour times alpha (rounded as mul255), alpha kept: what alpha blending adds.
    const uint32_t* premultiplied_row(uint32_t y) const { return m_premultiplied.data() + size_t(y) * m_width; }

private:
    uint32_t m_width;
    uint32_t m_height;
    bool m_opaque = false;
    std::vector<uint32_t> m_texels;
    std::vector<uint32_t> m_premultiplied;
};

} // namespace kq::graphics_soft_pc
