#pragma once

#include <cstdint>
#include <memory>

#include "kq/graphics_soft_pc/SamplerSettings.h"
#include "kq/graphics_soft_pc/StageSettings.h"
#include "kq/graphics_soft_pc/TexelBuffer.h"

namespace kq::graphics_soft_pc {

constexpr uint32_t max_samplers = 8;

// A sampler's texture as a draw took it (no texels: no texture bound).
struct StageTexture
{
    std::shared_ptr<const TexelBuffer> m_texels;
    SamplerSettings m_sampler;
};

// What the pixel stage of one draw computes, per pixel, from the colour
// interpolated between its vertices:
// - modulate-add (the built-in pixel program and the fixed-function set-up
//   of the material semantic alike): texel of sampler 0 (white without a
//   texture) x colour + m_additive;
// - stages: the fixed-function texture stages in general.
struct PixelShading
{
    bool m_use_stages = false;
    uint32_t m_additive = 0;
    uint32_t m_texture_factor = 0;
    uint32_t m_specular = 0;
    uint32_t m_stage_count = 0;
    StageSettings m_stages[max_samplers];
    StageTexture m_textures[max_samplers];

    void release_textures()
    {
        for (StageTexture& texture : m_textures) {
            texture.m_texels.reset();
        }
    }
};

} // namespace kq::graphics_soft_pc
