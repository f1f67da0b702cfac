/*
 * Opens one font file at a pixel size with its own FreeType library and face, freed together by
 * the destructor. The constructor optionally shears the face for a synthetic italic, then measures
 * the line once. render loads, rasterises and copies one code unit into a glyph surface placed
 * under that line.
 */
#include "kq/base_game_pc/FreeTypeFace.h"

#include <algorithm>
#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include "kq/Exception.h"
#include "kq/render_system/GlyphLayout.h"

namespace kq::base_game_pc {

namespace {

// The slant of a synthesised italic, as FreeType's own oblique style.
constexpr FT_Fixed italic_shear = 0x0366A;

// Converts a pixel to 0..255 coverage. Mono bitmaps use one bit per pixel, most significant bit
// first. 256-level grays are used as they are, and other levels are scaled; with 4 levels, 1
// becomes 85 and 3 becomes 255.
uint8_t coverage_at(const FT_Bitmap& bitmap, unsigned int column, unsigned int row)
{
    const unsigned char* line = bitmap.buffer + std::ptrdiff_t(row) * bitmap.pitch;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        return (line[column >> 3] & (0x80 >> (column & 7))) != 0 ? 255 : 0;
    }
    if (bitmap.num_grays == 256 || bitmap.num_grays < 2) {
        return line[column];
    }
    return uint8_t(unsigned(line[column]) * 255u / unsigned(bitmap.num_grays - 1));
}

} // namespace

FreeTypeFace::FreeTypeFace(const FontFile& file, int32_t size)
{
    // A size of zero or less throws before FreeType is started.
    if (size <= 0) {
        KQ_THROW_UNREACHABLE("Font size " + std::to_string(size) + " for " + file.path);
    }
    if (FT_Init_FreeType(&m_library) != 0) {
        KQ_THROW_UNREACHABLE("FreeType cannot start");
    }
    // Fails when the face does not open, is not scalable or rejects the pixel size.
    if (FT_New_Face(m_library, file.path.c_str(), file.index, &m_face) != 0 || !FT_IS_SCALABLE(m_face)
        || FT_Set_Pixel_Sizes(m_face, 0, FT_UInt(size)) != 0) {
        // A throwing constructor runs no destructor, so what was created here is released before
        // the throw.
        if (m_face != nullptr) {
            FT_Done_Face(m_face);
        }
        FT_Done_FreeType(m_library);
        KQ_THROW_UNREACHABLE("Font file cannot be used: " + file.path);
    }
    if (file.synthetic_italic) {
        // 16.16 matrix with xx and yy 1, xy the shear: each point moves right by its height times
        // the shear.
        FT_Matrix shear {0x10000, italic_shear, 0, 0x10000};
        FT_Set_Transform(m_face, &shear, nullptr);
    }
    measure_lines(size);
}

FreeTypeFace::~FreeTypeFace()
{
    FT_Done_Face(m_face);
    FT_Done_FreeType(m_library);
}

void FreeTypeFace::measure_lines(int32_t size)
{
    // Either table may be absent, in which case FreeType returns null.
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(m_face, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(m_face, FT_SFNT_HHEA));
    float ascent = float(m_face->ascender);
    float descent = float(-m_face->descender);
    float header_line = float(m_face->height);
    if (hhea != nullptr) {
        ascent = float(hhea->Ascender);
        descent = float(-hhea->Descender);
        // The header's line is ascender minus descender plus the line gap.
        header_line = float(hhea->Ascender - hhea->Descender + hhea->Line_Gap);
    }
    // FreeType marks a missing OS/2 table with version 0xFFFF; a valid one with non-zero Windows
    // metrics replaces the ascent and descent.
    if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        ascent = float(os2->usWinAscent);
        descent = float(os2->usWinDescent);
    }
    // With units_per_EM 2048, size 16, ascent 1901 and descent 483, the scale is 1/128. The line
    // is 18.625 when the header's is smaller, giving a cell height of 19 and a baseline of 15.
    const float line = std::max(ascent + descent, header_line);
    const float scale = float(size) / float(m_face->units_per_EM);
    m_metrics.ascent = ascent * scale;
    m_metrics.descent = descent * scale;
    m_metrics.line_spacing = line * scale;
    m_metrics.height = m_metrics.line_spacing;
    m_cell_height = std::ceil(m_metrics.height);
    m_baseline = int32_t(std::lround(m_metrics.ascent));
    // Space width is the unrounded 16.16 advance; when the space cannot be loaded, space_width is
    // left unchanged.
    if (FT_Load_Char(m_face, 32, FT_LOAD_DEFAULT) == 0) {
        m_metrics.space_width = float(m_face->glyph->linearHoriAdvance) / 65536.0f;
    }
}

base_game::RenderedGlyph FreeTypeFace::render(uint16_t code_unit)
{
    base_game::RenderedGlyph result;
    // A code unit that cannot be loaded yields a default box and surface.
    if (FT_Load_Char(m_face, code_unit, FT_LOAD_DEFAULT | FT_LOAD_RENDER) != 0) {
        return result;
    }
    const FT_GlyphSlot slot = m_face->glyph;
    result.box.advance = float(slot->linearHoriAdvance) / 65536.0f;
    // advance.x is in 26.6 units, and adding 32 rounds to the nearest pixel: 600 gives 632 >> 6 =
    // 9.
    result.box.width = float((slot->advance.x + 32) >> 6);
    result.box.height = m_cell_height;
    result.surface = render_system::GlyphSurface(render_system::GlyphLayout::block_columns(result.box),
                                                 render_system::GlyphLayout::block_rows(result.box));

    // The pen stands at (1, 1 + baseline): one pixel right of and below the box.
    const FT_Bitmap& bitmap = slot->bitmap;
    const int32_t left = 1 + slot->bitmap_left;
    // bitmap_top is measured upward from the baseline, so with baseline 15 and bitmap_top 11 the
    // bitmap starts at row 5.
    const int32_t top = 1 + m_baseline - slot->bitmap_top;
    for (unsigned int row = 0; row < bitmap.rows; ++row) {
        for (unsigned int column = 0; column < bitmap.width; ++column) {
            result.surface.set(left + int32_t(column), top + int32_t(row), coverage_at(bitmap, column, row));
        }
    }
    return result;
}

} // namespace kq::base_game_pc
