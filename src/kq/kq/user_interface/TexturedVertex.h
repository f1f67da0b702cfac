#pragma once

#include <cstdint>

namespace kq::user_interface {

// A vertex of the toolkit's quads, the layout of vertex format vf_textured.
// Positions are in the owning control's local pixels.
struct TexturedVertex
{
    float x;
    float y;
    float z;
    // Red in bits 0-7, green 8-15, blue 16-23, alpha 24-31.
    uint32_t color;
    float u;
    float v;
};

static_assert(sizeof(TexturedVertex) == 24, "TexturedVertex is the 24-byte vf_textured layout");

// Packs each colour component as component x 255 truncated toward zero.
// Tints come from the game's data, so a component outside [0, 1] is clamped
// into it (not a number counts as 0) rather than wrapped into another colour.
TexturedVertex make_textured_vertex(float x, float y, float z, float u, float v, float red, float green, float blue,
                                    float alpha);

} // namespace kq::user_interface
