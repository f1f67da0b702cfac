#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kq/graphics_soft_pc/PixelMemory.h"

namespace kq::graphics_soft_pc {

// A picture in memory, packed 0xAARRGGBB, rows one after the other.
class FrameBuffer
{
public:
    FrameBuffer() = default;
    FrameBuffer(uint32_t width, uint32_t height)
        : m_width(width), m_height(height), m_pixels(size_t(width) * height, 0xFF000000u)
    {
    }

    uint32_t width() const { return m_width; }
    uint32_t height() const { return m_height; }
    uint32_t* row(uint32_t y) { return m_pixels.data() + size_t(y) * m_width; }
    const uint32_t* row(uint32_t y) const { return m_pixels.data() + size_t(y) * m_width; }
    uint32_t pixel(uint32_t x, uint32_t y) const { return m_pixels[size_t(y) * m_width + x]; }
    // A copy, for tests and tools.
    std::vector<uint32_t> pixels() const { return {m_pixels.begin(), m_pixels.end()}; }

private:
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    std::vector<uint32_t, PixelAllocator<uint32_t>> m_pixels;
};

} // namespace kq::graphics_soft_pc
