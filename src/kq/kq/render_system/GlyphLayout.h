#pragma once

#include <cstdint>
#include <vector>

#include "kq/image/Image.h"
#include "kq/render_system/GlyphBox.h"
#include "kq/render_system/GlyphPlacement.h"
#include "kq/render_system/GlyphSurface.h"

namespace kq::render_system {

// Where the characters of a font go in its texture, computed from their
// measured boxes alone, so that the same boxes always give the same texture.
class GlyphLayout
{
public:
    // Texture sides tried, smallest first.
    static constexpr int32_t min_side = 64;
    static constexpr int32_t max_side = 1024;

    // The texture of smallest area that holds every box, trying heights
    // (outer) and widths (inner) 64 ... 1024; a pair is tried only when its
    // area is strictly below the best so far, so among equal areas the lower,
    // wider texture wins. Empty (width 0) when nothing fits in 1024 x 1024.
    static GlyphLayout choose(const std::vector<GlyphBox>& boxes);

    // One attempt at a texture size: rows from the top-left, the pen starting
    // at (1, 1), a block of (cell width + 2) x (height + 2) per box; a block
    // that would pass the right edge starts the next row. False as soon as a
    // block would leave the texture.
    static bool attempt(const std::vector<GlyphBox>& boxes, int32_t width, int32_t height, GlyphLayout& layout);

    // A box's cell: width ceil(0.15 x height) + ceil(width), height
    // ceil(height); its block adds a margin column and row on either side.
    static int32_t cell_width(const GlyphBox& box);
    static int32_t block_columns(const GlyphBox& box) { return cell_width(box) + 2; }
    static int32_t block_rows(const GlyphBox& box);

    bool empty() const { return m_width == 0; }
    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }
    // One per box, in the boxes' order.
    const std::vector<GlyphPlacement>& placements() const { return m_placements; }

    // The font texture: every block filled with white whose alpha is the
    // coverage of the glyph's surface (one surface per box), everything else
    // transparent black. Rows are stored for the PNG writer, which writes the
    // last row first, so the written file shows block rows top down.
    image::Image texture(const std::vector<GlyphSurface>& surfaces) const;

private:
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::vector<GlyphPlacement> m_placements;
};

} // namespace kq::render_system
