/*
 * Packs measured glyph boxes into the smallest texture whose sides both come from 64 to 1024.
 * choose runs attempt on each size; attempt lays the boxes left to right in rows and records each
 * box's block, its offset in its source surface and its texture coordinates. texture then copies
 * each glyph's coverage from its surface into the chosen size.
 */
#include "kq/render_system/GlyphLayout.h"

#include <cmath>

#include "kq/Exception.h"

namespace kq::render_system {

namespace {

// Candidate sides for both width and height, smallest first.
constexpr int32_t sides[] = {64, 128, 256, 512, 1024};

} // namespace

int32_t GlyphLayout::cell_width(const GlyphBox& box)
{
    // This is the width plus a slant allowance of 0.15 times the height, each rounded up. For
    // example, width 7.3 and height 10 give ceil(1.5) + ceil(7.3) = 2 + 8 = 10.
    return int32_t(std::ceil(0.15f * box.height)) + int32_t(std::ceil(box.width));
}

int32_t GlyphLayout::block_rows(const GlyphBox& box)
{
    // Rows 0 ... height + 1.
    return int32_t(box.height + 1.0f) + 1;
}

GlyphLayout GlyphLayout::choose(const std::vector<GlyphBox>& boxes)
{
    GlyphLayout best;
    // Starts one above the largest area, so 1024 x 1024 is still accepted when it is the only size
    // that fits.
    uint32_t best_area = uint32_t(max_side) * uint32_t(max_side) + 1;
    for (const int32_t height : sides) {
        for (const int32_t width : sides) {
            const uint32_t area = uint32_t(width) * uint32_t(height);
            if (area >= best_area) {
                continue;
            }
            GlyphLayout candidate;
            // attempt may leave the candidate partly filled; a candidate is kept only when attempt
            // succeeds.
            if (attempt(boxes, width, height, candidate)) {
                best = std::move(candidate);
                best_area = area;
            }
        }
    }
    return best;
}

bool GlyphLayout::attempt(const std::vector<GlyphBox>& boxes, int32_t width, int32_t height, GlyphLayout& layout)
{
    layout.m_width = width;
    layout.m_height = height;
    // Placements are reset so nothing carries over from an earlier attempt on the same layout.
    layout.m_placements.assign(boxes.size(), GlyphPlacement());
    const float w = float(width);
    const float h = float(height);
    // Every block starts at x and y of at least 1, so column 0 and row 0 are never written.
    int32_t x = 1;
    int32_t y = 1;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const GlyphBox& box = boxes[i];
        const int32_t cell_height = int32_t(std::ceil(box.height));
        const int32_t cell_width = GlyphLayout::cell_width(box);
        // The block spans columns x ... x + cell width + 1: a block whose last
        // column would fall past the edge starts a new row (refusing the size
        // instead would turn down textures the glyphs fit, by chance).
        if (x + cell_width + 2 > width) {
            x = 1;
            // The next row starts height + 2 lower, truncated and measured from this box. A height
            // of 10.5 moves y down by 12.
            y += int32_t(box.height + 2.0f);
        }
        // This rejects the size when the block's bottom would pass the texture edge. With y 1 and
        // height 10, 1 + 10 + 2 = 13 fits a 16-high texture.
        if (float(y) + box.height + 2.0f > h) {
            return false;
        }
        // A cell wider than the texture fits on no row.
        if (x + cell_width + 2 > width) {
            return false;
        }

        GlyphPlacement& placement = layout.m_placements[i];
        placement.x = x;
        placement.y = y;
        placement.columns = block_columns(box);
        placement.rows = block_rows(box);
        // Where the box lies in its own surface, truncated to whole pixels; texture copies from
        // there.
        placement.surface_x = int32_t(box.x);
        placement.surface_y = int32_t(box.y);
        TrueTypeGlyph& glyph = placement.glyph;
        // Coordinates are shifted by half a texel to sample texel centres. For example, x 1 on a
        // 64-wide texture gives 1.5 / 64 ≈ 0.0234.
        glyph.m_texture_top_left = mathematics::Vector2<float>(float(x) / w + 0.5f / w, float(y) / h + 0.5f / h);
        // Horizontally this uses the rounded cell width, but vertically the unrounded box height.
        glyph.m_texture_bottom_right =
            mathematics::Vector2<float>(float(x + cell_width) / w + 0.5f / w, (float(y) + box.height) / h + 0.5f / h);
        glyph.m_size_on_texture = mathematics::Dimensions2<float>(float(cell_width), float(cell_height));
        glyph.m_original_width = box.advance;

        // The next block starts past this cell and its two margin columns.
        x += cell_width + 2;
    }
    return true;
}

image::Image GlyphLayout::texture(const std::vector<GlyphSurface>& surfaces) const
{
    if (surfaces.size() != m_placements.size()) {
        KQ_THROW_UNREACHABLE("GlyphLayout::texture: one surface per glyph");
    }
    image::Image result(m_width, m_height, 4);
    for (size_t i = 0; i < m_placements.size(); ++i) {
        const GlyphPlacement& placement = m_placements[i];
        for (int32_t n = 0; n < placement.rows; ++n) {
            for (int32_t column = 0; column < placement.columns; ++column) {
                // Reads coverage from the glyph's surface, offset by where its box lies there.
                const uint32_t alpha = surfaces[i].at(column + placement.surface_x, n + placement.surface_y);
                // The alpha goes in the top byte over white. Rows are flipped, so a block at y 1
                // with n 0 on a 64-high texture is stored in row 62.
                image::Image::set_pixel(result, (alpha << 24) | 0x00FFFFFFu, m_height - 1 - (placement.y + n),
                                        placement.x + column);
            }
        }
    }
    return result;
}

} // namespace kq::render_system
