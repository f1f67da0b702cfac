#pragma once

#include <cstdint>

#include "kq/render_system/TrueTypeGlyph.h"

namespace kq::render_system {

// One character in a font texture: its glyph record and the block of
// texture pixels (margin included) that its coverage is copied into.
struct GlyphPlacement
{
    TrueTypeGlyph glyph;
    // The block's top-left corner (pixels from the texture's top-left) and size.
    int32_t x = 0;
    int32_t y = 0;
    int32_t columns = 0;
    int32_t rows = 0;
    // Where the block is read from in the glyph's surface.
    int32_t surface_x = 0;
    int32_t surface_y = 0;
};

} // namespace kq::render_system
