#pragma once

#include <cstdint>

#include "kq/graphics/StateCodes.h"

namespace kq::graphics {

// The colour model of a device without programmable shaders (its
// fixed-function flag is set).
//
// Lit colour: while rsi_lighting is rsv_true, a vertex's colour is
//     diffuse source * material diffuse + ambient source * rsi_ambient
//     (+ material specular while rsi_specular_enable is rsv_true),
// where a source is the vertex colour (rsv_source_vertex_color) or the
// material's own colour of that kind (rsv_source_material). With lighting
// off the vertex colour passes unchanged. Colours are clamped to 0..1.
//
// Texture stages: sampler n combines argument 1 and argument 2 with its
// colour and alpha operations; ssv_material_diffuse is the lit colour,
// ssv_current_value the previous stage's result (the lit colour for stage
// 0), ssv_texture_value the stage's texel (white without a texture),
// ssv_texture_factor the colour of set_texture_factor. A stage whose
// operations were never set passes its current value on.
//
// The material semantic ("ms") sets the model up so that a draw shows
//     texel * vertex colour * color + additive_color:
// the render states below, then set_material(white, color, secondary_color)
// (ambient, diffuse, specular), set_texture_factor(additive_color), then the
// two stages below.

struct FixedFunctionSetting
{
    int32_t m_state;
    int32_t m_value;
};

// Lighting on, diffuse from the vertex, no specular, no ambient light,
// ambient from the material; sent in this order.
constexpr FixedFunctionSetting fixed_function_material_render_states[] = {
    {rsi_lighting, rsv_true},
    {rsi_diffuse_source, rsv_source_vertex_color},
    {rsi_specular_enable, rsv_false},
    {rsi_ambient, 0},
    {rsi_ambient_source, rsv_source_material},
};

// Sampler 0: texel times lit colour, for colour and alpha alike.
constexpr FixedFunctionSetting fixed_function_material_stage_0[] = {
    {ssi_color_operation, ssv_operation_multiply}, {ssi_color_argument_1, ssv_texture_value},
    {ssi_color_argument_2, ssv_material_diffuse},  {ssi_alpha_operation, ssv_operation_multiply},
    {ssi_alpha_argument_1, ssv_texture_value},     {ssi_alpha_argument_2, ssv_material_diffuse},
};

// Sampler 1: previous result plus the texture factor, for colour and alpha alike.
constexpr FixedFunctionSetting fixed_function_material_stage_1[] = {
    {ssi_color_operation, ssv_operation_add},   {ssi_color_argument_1, ssv_current_value},
    {ssi_color_argument_2, ssv_texture_factor}, {ssi_alpha_operation, ssv_operation_add},
    {ssi_alpha_argument_1, ssv_current_value},  {ssi_alpha_argument_2, ssv_texture_factor},
};

} // namespace kq::graphics
