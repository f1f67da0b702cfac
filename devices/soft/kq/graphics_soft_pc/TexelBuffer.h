#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "kq/graphics_soft_pc/PixelMemory.h"

namespace kq::graphics_soft_pc {

// Columns [m_begin, m_end) of a texture row.
struct TexelRun
{
    uint32_t m_begin = 0;
    uint32_t m_end = 0;
};

// The pixels of one texture version. Published buffers never change: a
// texture writes into a copy and publishes it at unlock, so a recorded draw
// keeps exactly the texels it was given.
class TexelBuffer
{
public:
    // Transparent gaps shorter than this stay inside a visible run: skipping
    // them would cost more than reading them.
    static constexpr uint32_t min_gap = 8;

    // Texels whose values are left as the allocation found them: for a buffer
    // about to be written whole, which need not pay for zeros it overwrites.
    struct Unset
    {
    };

    // All texels zero.
    TexelBuffer(uint32_t width, uint32_t height);
    TexelBuffer(uint32_t width, uint32_t height, Unset);
    TexelBuffer(const TexelBuffer& other);
    TexelBuffer& operator=(const TexelBuffer&) = delete;
    TexelBuffer(TexelBuffer&&) noexcept = default;
    TexelBuffer& operator=(TexelBuffer&&) noexcept = default;

    // Every texel set to zero (alpha 0).
    void clear();

    // Fills the premultiplied copy of a rectangle and classifies the buffer;
    // called once the rectangle holds its final texels.
    void prepare(uint32_t x, uint32_t y, uint32_t width, uint32_t height);

    uint32_t width() const { return m_width; }
    uint32_t height() const { return m_height; }
    bool empty() const { return m_width == 0 || m_height == 0; }
    // Every texel has alpha 255.
    bool opaque() const { return m_opaque; }

    const uint32_t* row(uint32_t y) const { return m_texels.get() + size_t(y) * m_width; }
    uint32_t* row(uint32_t y) { return m_texels.get() + size_t(y) * m_width; }
    // Colour times alpha (rounded as mul255), alpha kept: what alpha blending adds.
    const uint32_t* premultiplied_row(uint32_t y) const { return premultiplied() + size_t(y) * m_width; }

    // The runs of row y outside which every texel has alpha 0, left to right,
    // apart by at least min_gap columns; none for a row of alpha 0 only.
    const TexelRun* runs_begin(uint32_t y) const { return m_runs.data() + m_row_runs[y]; }
    const TexelRun* runs_end(uint32_t y) const { return m_runs.data() + m_row_runs[size_t(y) + 1]; }

private:
    void classify();
    // Without a copy of its own, the premultiplied texels are the texels themselves.
    const uint32_t* premultiplied() const { return m_premultiplied ? m_premultiplied.get() : m_texels.get(); }

    uint32_t m_width;
    uint32_t m_height;
    bool m_opaque = false;
    PixelBlock m_texels;
    // Null while premultiplying changes nothing: every texel opaque, or every one zero.
    PixelBlock m_premultiplied;
    // Row y's runs are m_runs[m_row_runs[y]] up to m_runs[m_row_runs[y + 1]].
    std::vector<uint32_t> m_row_runs;
    std::vector<TexelRun> m_runs;
};

} // namespace kq::graphics_soft_pc
