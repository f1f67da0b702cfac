/*
 * Holds a texture's texels together with two things derived from them: a list of runs per row
 * outside which every texel has alpha 0, and an optional premultiplied copy. prepare first runs
 * classify, which rebuilds the runs and the opaque flag over the whole buffer. It then
 * premultiplies only the given rectangle, or the whole buffer when no copy exists yet, and drops
 * the copy if every texel is opaque.
 */
#include "kq/graphics_soft_pc/TexelBuffer.h"

#include <algorithm>

#include "kq/graphics_soft_pc/PixelMath.h"

namespace kq::graphics_soft_pc {

TexelBuffer::TexelBuffer(uint32_t width, uint32_t height) : TexelBuffer(width, height, Unset())
{
    clear();
}

// Every row starts with an empty run range until classify runs, and m_premultiplied stays null.
TexelBuffer::TexelBuffer(uint32_t width, uint32_t height, Unset)
    : m_width(width), m_height(height), m_texels(make_pixel_block(size_t(width) * height)),
      m_row_runs(size_t(height) + 1, 0)
{
}

// New blocks are allocated and filled, so writing to the copy never changes other's texels.
TexelBuffer::TexelBuffer(const TexelBuffer& other)
    : m_width(other.m_width), m_height(other.m_height), m_opaque(other.m_opaque),
      m_texels(make_pixel_block(size_t(other.m_width) * other.m_height)), m_row_runs(other.m_row_runs),
      m_runs(other.m_runs)
{
    const size_t count = size_t(m_width) * m_height;
    std::copy_n(other.m_texels.get(), count, m_texels.get());
    if (other.m_premultiplied) {
        m_premultiplied = make_pixel_block(count);
        std::copy_n(other.m_premultiplied.get(), count, m_premultiplied.get());
    }
}

void TexelBuffer::clear()
{
    std::fill_n(m_texels.get(), size_t(m_width) * m_height, 0u);
    m_premultiplied.reset();
    std::fill(m_row_runs.begin(), m_row_runs.end(), 0u);
    m_runs.clear();
    m_opaque = false;
}

void TexelBuffer::prepare(uint32_t x, uint32_t y, uint32_t width, uint32_t height)
{
    classify();
    // Premultiplying an opaque texel changes nothing, so premultiplied_row can read the texels
    // directly.
    if (m_opaque) {
        m_premultiplied.reset();
        return;
    }
    if (!m_premultiplied) {
        // The texels outside the rectangle stood for their own premultiplied copy until now.
        m_premultiplied = make_pixel_block(size_t(m_width) * m_height);
        x = 0;
        y = 0;
        width = m_width;
        height = m_height;
    }
    for (uint32_t row_index = y; row_index < y + height; ++row_index) {
        const uint32_t* source = row(row_index);
        uint32_t* target = m_premultiplied.get() + size_t(row_index) * m_width;
        // Branch-free, so the compiler vectorises it; alpha 255 and 0 come out exact.
        for (uint32_t column = x; column < x + width; ++column) {
            const uint32_t texel = source[column];
            const uint32_t alpha = alpha_of(texel);
            // For example, red 200 with alpha 128 becomes 100 (25600 / 255 is about 100.4).
            target[column] = pack(mul255(channel(texel, 16), alpha), mul255(channel(texel, 8), alpha),
                                  mul255(channel(texel, 0), alpha), alpha);
        }
    }
}

void TexelBuffer::classify()
{
    // all is the AND of every texel visited; its alpha bits survive only if every texel is opaque.
    uint32_t all = alpha_mask;
    m_runs.clear();
    for (uint32_t y = 0; y < m_height; ++y) {
        m_row_runs[y] = uint32_t(m_runs.size());
        const uint32_t* texels = row(y);
        // A row wholly opaque or wholly transparent, the common ones, is told apart in one pass.
        uint32_t row_all = alpha_mask;
        uint32_t row_any = 0;
        for (uint32_t x = 0; x < m_width; ++x) {
            row_all &= texels[x];
            row_any |= texels[x];
        }
        if ((row_any & alpha_mask) == 0) {
            all = 0;
            continue;
        }
        // These texels keep all's alpha bits, so all needs no update.
        if ((row_all & alpha_mask) == alpha_mask) {
            m_runs.push_back({0, m_width});
            continue;
        }
        for (uint32_t x = 0; x < m_width;) {
            all &= texels[x];
            if ((texels[x] & alpha_mask) == 0) {
                ++x;
                continue;
            }
            uint32_t end = x + 1;
            while (end < m_width && (texels[end] & alpha_mask) != 0) {
                all &= texels[end];
                ++end;
            }
            // Merges with the row's previous run when the gap is under min_gap: a run [0, 3) and a
            // lone texel at column 9 become [0, 10).
            if (m_runs.size() > m_row_runs[y] && x - m_runs.back().m_end < min_gap) {
                m_runs.back().m_end = end;
            } else {
                m_runs.push_back({x, end});
            }
            x = end;
        }
    }
    // Closing entry, so runs_end works for the last row.
    m_row_runs[m_height] = uint32_t(m_runs.size());
    // An empty buffer is never opaque, even though all keeps its alpha bits.
    m_opaque = !empty() && (all & alpha_mask) == alpha_mask;
}

} // namespace kq::graphics_soft_pc
