#pragma once

#include <cstdint>

namespace kq::graphics {

// The ids a graphics device receives from set_render_state and
// set_sampler_state. Effect files name them by words; a name's position in
// its table (StateNameTable) is its id, so these numbers and the tables must
// agree. Ids from 20 (states) and 34 (values) have no names: only the
// fixed-function material set-up sends them (FixedFunction.h).

// Render states: the first argument of set_render_state.
enum RenderStateId : int32_t
{
    rsi_z_enable = 0,              // depth test on or off (false/true)
    rsi_z_write_enable = 1,        // depth writes on or off (false/true)
    rsi_z_function = 2,            // depth comparison (function_*)
    rsi_cull_mode = 3,             // which triangles are dropped (cull_mode_*)
    rsi_fill_mode = 4,             // points, wire frame or solid (fill_mode_*)
    rsi_alpha_blend_enable = 5,    // blending on or off (false/true)
    rsi_source_blend = 6,          // factor of the new colour (blend_*)
    rsi_destination_blend = 7,     // factor of the colour already there (blend_*)
    rsi_stencil_value = 8,         // reference value of the stencil test
    rsi_stencil_function = 9,      // stencil comparison (function_*)
    rsi_stencil_enable = 10,       // stencil test on or off (false/true)
    rsi_stencil_pass = 11,         // stencil update when both tests pass (stencil_*)
    rsi_stencil_fail = 12,         // stencil update when the stencil test fails (stencil_*)
    rsi_stencil_z_fail = 13,       // stencil update when the depth test fails (stencil_*)
    rsi_stencil_write_mask = 14,   // stencil bits that may change
    rsi_color0_write_mask = 15,    // colour writes to target 0 (mask_enable/mask_disable)
    rsi_color1_write_mask = 16,    // colour writes to target 1 (mask_enable/mask_disable)
    rsi_color2_write_mask = 17,    // colour writes to target 2 (mask_enable/mask_disable)
    rsi_color3_write_mask = 18,    // colour writes to target 3 (mask_enable/mask_disable)
    rsi_scissor_test_enable = 19,  // clip to set_scissor_rect (false/true)
    rsi_lighting = 20,             // fixed function: colours come from the material model (false/true)
    rsi_specular_enable = 21,      // fixed function: add the material's specular colour (false/true)
    rsi_ambient = 22,              // fixed function: ambient light, packed ARGB (0 = none)
    rsi_diffuse_source = 23,       // fixed function: where the diffuse colour comes from (rsv_source_*)
    rsi_ambient_source = 24,       // fixed function: where the ambient colour comes from (rsv_source_*)
};

// Render-state values: the second argument of set_render_state.
enum RenderStateValue : int32_t
{
    rsv_false = 0,                            // off
    rsv_true = 1,                             // on
    rsv_function_never = 2,                   // comparison never passes
    rsv_function_less = 3,                    // passes when new < old
    rsv_function_equal = 4,                   // passes when new == old
    rsv_function_less_equal = 5,              // passes when new <= old
    rsv_function_greater = 6,                 // passes when new > old
    rsv_function_not_equal = 7,               // passes when new != old
    rsv_function_greater_equal = 8,           // passes when new >= old
    rsv_function_always = 9,                  // comparison always passes
    rsv_cull_mode_none = 10,                  // draw both faces
    rsv_cull_mode_cw = 11,                    // drop clockwise triangles
    rsv_cull_mode_ccw = 12,                   // drop counter-clockwise triangles
    rsv_blend_zero = 13,                      // factor (0, 0, 0, 0)
    rsv_blend_one = 14,                       // factor (1, 1, 1, 1)
    rsv_blend_source_color = 15,              // factor: the new colour
    rsv_blend_inverse_source_color = 16,      // factor: 1 - the new colour
    rsv_blend_source_alpha = 17,              // factor: the new alpha
    rsv_blend_inverse_source_alpha = 18,      // factor: 1 - the new alpha
    rsv_blend_destination_alpha = 19,         // factor: the alpha already there
    rsv_blend_inverse_destination_alpha = 20, // factor: 1 - the alpha already there
    rsv_blend_destination_color = 21,         // factor: the colour already there
    rsv_blend_inverse_destination_color = 22, // factor: 1 - the colour already there
    rsv_zero = 23,                            // the number 0
    rsv_one = 24,                             // the number 1
    rsv_stencil_keep = 25,                    // leave the stencil value
    rsv_stencil_zero = 26,                    // set the stencil value to 0
    rsv_stencil_increment = 27,               // add 1, saturating
    rsv_stencil_decrement = 28,               // subtract 1, saturating
    rsv_mask_enable = 29,                     // writes allowed
    rsv_mask_disable = 30,                    // writes blocked
    rsv_fill_mode_point = 31,                 // draw the vertices only
    rsv_fill_mode_wireframe = 32,             // draw the edges only
    rsv_fill_mode_solid = 33,                 // fill the triangles
    rsv_source_vertex_color = 34,             // fixed function: take the colour of the vertex
    rsv_source_material = 35,                 // fixed function: take the colour of set_material
};

// Sampler states: the second argument of set_sampler_state.
enum SamplerStateId : int32_t
{
    ssi_address_u = 0,           // horizontal texture addressing (address_*)
    ssi_address_v = 1,           // vertical texture addressing (address_*)
    ssi_address_w = 2,           // depth texture addressing (address_*)
    ssi_mag_filter = 3,          // filter when magnifying (filter_*)
    ssi_min_filter = 4,          // filter when minifying (filter_*)
    ssi_mip_filter = 5,          // filter between mip levels (filter_*)
    ssi_border_color = 6,        // colour outside the texture with address_border
    ssi_color_argument_0 = 7,    // fixed function: third colour operand of the stage
    ssi_color_argument_1 = 8,    // fixed function: first colour operand of the stage
    ssi_color_argument_2 = 9,    // fixed function: second colour operand of the stage
    ssi_alpha_argument_0 = 10,   // fixed function: third alpha operand of the stage
    ssi_alpha_argument_1 = 11,   // fixed function: first alpha operand of the stage
    ssi_alpha_argument_2 = 12,   // fixed function: second alpha operand of the stage
    ssi_color_operation = 13,    // fixed function: how the stage combines colours (operation_*)
    ssi_alpha_operation = 14,    // fixed function: how the stage combines alphas (operation_*)
};

// Sampler-state values: the third argument of set_sampler_state.
enum SamplerStateValue : int32_t
{
    ssv_address_wrap = 0,              // repeat the texture
    ssv_address_mirror = 1,            // repeat, mirroring every other copy
    ssv_address_clamp = 2,             // repeat the edge texels
    ssv_address_border = 3,            // the border colour outside
    ssv_border_transparency = 4,       // a transparent border colour
    ssv_filter_none = 5,               // no filtering (no mip maps)
    ssv_filter_point = 6,              // nearest texel
    ssv_filter_linear = 7,             // bilinear
    ssv_filter_anisotropic = 8,        // anisotropic
    ssv_material_diffuse = 9,          // operand: the diffuse colour (vertex or lit)
    ssv_material_specular = 10,        // operand: the specular colour
    ssv_texture_value = 11,            // operand: the stage's texel
    ssv_texture_factor = 12,           // operand: the colour of set_texture_factor
    ssv_current_value = 13,            // operand: the result of the previous stage
    ssv_operation_add = 14,            // result = argument 1 + argument 2
    ssv_operation_multiply = 15,       // result = argument 1 * argument 2
    ssv_operation_multiply_add = 16,   // result = argument 1 * argument 2 + argument 0
};

// How many of each kind are named (the rest of the 256 slots are empty).
constexpr int32_t named_render_state_count = 20;
constexpr int32_t named_render_state_value_count = 34;
constexpr int32_t named_sampler_state_count = 15;
constexpr int32_t named_sampler_state_value_count = 17;

} // namespace kq::graphics
