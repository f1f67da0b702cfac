#pragma once

#include <cstdint>

namespace kq::graphics {

// The programs every device library builds in, as shader files name them
// (ShaderFile), with the registers each reads. Effect files bind their
// semantics at these registers.

// Vertex program: the position times the world matrix, in back-buffer
// pixels, mapped to the viewport; colour and texture coordinates pass on.
constexpr const char* sp_transform_2d = "transform_2d";
constexpr uint32_t sp_transform_2d_world_register = 0;    // four rows of the world matrix ("wts")
constexpr uint32_t sp_transform_2d_viewport_register = 4; // width, height, 1 / width, 1 / height ("ivds")
constexpr uint32_t sp_transform_2d_registers = 5;

// Pixel program: texel of sampler 0 (white without a texture) times vertex
// colour times color, plus additive_color; the material registers in the
// order "ms" writes them (color, secondary_color, secondary_additive_color,
// additive_color).
constexpr const char* sp_modulate_add = "modulate_add";
constexpr uint32_t sp_modulate_add_material_register = 0;
constexpr uint32_t sp_modulate_add_registers = 4;

} // namespace kq::graphics
