#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kq::render_system {

// The coverage a glyph was drawn with, white on black, one byte per pixel;
// pixels outside it read as 0.
class GlyphSurface
{
public:
    GlyphSurface() = default;
    GlyphSurface(int32_t width, int32_t height)
        : m_width(width), m_height(height), m_coverage(size_t(width) * size_t(height), 0)
    {
    }

    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }

    uint8_t at(int32_t x, int32_t y) const
    {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
            return 0;
        }
        return m_coverage[size_t(y) * size_t(m_width) + size_t(x)];
    }

    void set(int32_t x, int32_t y, uint8_t value)
    {
        if (x >= 0 && y >= 0 && x < m_width && y < m_height) {
            m_coverage[size_t(y) * size_t(m_width) + size_t(x)] = value;
        }
    }

private:
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::vector<uint8_t> m_coverage;
};

} // namespace kq::render_system
