#pragma once

namespace kq::render_system {

// What the glyph rasteriser measured of one character: the pen's advance
// (fractional pixels) and the character's box (whole pixels) in the surface
// it was drawn on, one pixel right of and below the box's corner.
struct GlyphBox
{
    float advance = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

} // namespace kq::render_system
