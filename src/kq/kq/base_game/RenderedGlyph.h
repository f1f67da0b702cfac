#pragma once

#include "kq/render_system/GlyphBox.h"
#include "kq/render_system/GlyphSurface.h"

namespace kq::base_game {

// One character measured and drawn once: its box and the surface it was
// drawn on, one pixel right of and below the box's corner.
struct RenderedGlyph
{
    render_system::GlyphBox box;
    render_system::GlyphSurface surface;
};

} // namespace kq::base_game
