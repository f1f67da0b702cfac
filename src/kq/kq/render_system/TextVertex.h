#pragma once

#include <cstddef>
#include <cstdint>

#include "kq/graphics/DynamicPrimitive.h"

namespace kq::render_system {

// A vertex of text geometry, the layout of vertex format vf_textured.
struct TextVertex
{
    float x;
    float y;
    float z;
    // Red in bits 0-7, green 8-15, blue 16-23, alpha 24-31.
    uint32_t color;
    float u;
    float v;
};

static_assert(sizeof(TextVertex) == 24, "TextVertex is the 24-byte vf_textured layout");

// A glyph is one quad: four vertices, two triangles.
constexpr size_t text_glyph_vertices = 4;
// The most glyphs one text draws: whole quads within the 16-bit vertex count
// a draw is handed (16383; one more would leave half a quad outside).
constexpr size_t max_text_glyphs = graphics::DynamicPrimitive<TextVertex>::max_vertex_count / text_glyph_vertices;

// Packs each colour component as component x 255 truncated toward zero. A
// scaled value of -1 or less, of 256 or more, or not a number throws the
// numeric conversion library's bad_numeric_cast (positive or negative
// overflow).
TextVertex make_text_vertex(float x, float y, float z, float u, float v, float red, float green, float blue,
                            float alpha);

} // namespace kq::render_system
