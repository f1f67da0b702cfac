#pragma once

#include <cstdint>

namespace kq::graphics {

// Vertex format codes, passed to the draw operations: a base code for the
// position and colour part, then up to eight texture-coordinate sets in
// 3-bit fields from bit 10 on (field n at bit 10 + 3n; the last field has
// only bit 31). A field is free when none of its bits is set.
constexpr uint32_t vf_position_color = 0x21;        // three floats x, y, z, then a packed 32-bit colour
constexpr uint32_t vf_texture_field_first_bit = 10; // bit of the first texture-coordinate field
constexpr uint32_t vf_texture_field_count = 8;      // number of texture-coordinate fields
constexpr uint32_t vf_texture_two_floats = 2;       // field value: a set of two floats (u, v)
constexpr uint32_t vf_no_free_field = 0x8;          // set by add_texture_coordinates when all fields are taken
constexpr uint32_t vf_textured = 0x821;             // the one layout drawn: position, colour, one (u, v) set

// Writes a two-float set into the lowest free field; with no free field that
// can hold it (the one-bit last field cannot) the code comes back with
// vf_no_free_field set instead.
uint32_t add_texture_coordinates(uint32_t format);

// Bytes per vertex of a code, 0 for a code a device cannot draw (another
// base code, vf_no_free_field, or a field value other than two floats).
uint32_t vertex_size(uint32_t format);

} // namespace kq::graphics
