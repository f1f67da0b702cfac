#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "kq/graphics_soft_pc/ClipRect.h"
#include "kq/graphics_soft_pc/FrameCommand.h"
#include "kq/graphics_soft_pc/SamplerSettings.h"
#include "kq/graphics_soft_pc/SoftShader.h"
#include "kq/graphics_soft_pc/SoftTexture.h"
#include "kq/graphics_soft_pc/StageSettings.h"

namespace kq::graphics_soft_pc {

// The sticky state of the software device and the vertex stage: turns a
// draw call with the current state into a self-contained FrameCommand.
//
// Render states start as: depth off, no culling, solid fill, blending off
// with factors (one, zero), colour writes on, scissor off, lighting off,
// diffuse from the vertex, ambient from the material. Samplers start with
// wrap addressing, point filters, a transparent border and unset stages;
// the material is white (specular black) and the texture factor white.
// Depth, stencil and fill modes are kept but have no effect: the device has
// no depth or stencil buffer.
class DeviceState
{
public:
    static constexpr int32_t render_state_count = 32;

    DeviceState();

    void set_render_state(int32_t state, int32_t value);
    int32_t render_state(int32_t state) const;
    void set_sampler_state(uint32_t sampler, int32_t state, int32_t value);
    void set_texture(uint32_t sampler, std::shared_ptr<SoftTexture> texture);
    void set_scissor_rect(const ClipRect& rectangle) { m_scissor = rectangle; }
    // Row-vector matrix, sixteen floats row by row.
    void set_world_transform(const float elements[16]);
    // Colours as red, green, blue, alpha.
    void set_material(const float ambient[4], const float diffuse[4], const float specular[4]);
    void set_texture_factor(const float color[4]);
    void set_shader(std::shared_ptr<SoftShader> shader);
    // Drops every texture and shader the state holds.
    void release();

    // The clip rectangle of clears and draws on a target of that size.
    ClipRect clip(uint32_t width, uint32_t height) const;

    // Fills a command for `vertex_count` vertices of a vertex format (not its
    // indices). False when the draw cannot show anything (colour writes
    // off, a format that is not drawn). With `fixed_function` shaders are
    // ignored.
    bool record(FrameCommand& command, const uint8_t* vertices, uint32_t vertex_count, uint32_t format,
                uint32_t width, uint32_t height, bool fixed_function) const;

private:
    void record_shading(PixelShading& shading, const SoftShader* pixel_shader) const;
    bool canonical_stages(PixelShading& shading) const;

    std::array<int32_t, render_state_count> m_render_states{};
    SamplerSettings m_samplers[max_samplers];
    StageSettings m_stages[max_samplers];
    std::shared_ptr<SoftTexture> m_textures[max_samplers];
    ClipRect m_scissor;
    float m_world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float m_ambient[4] = {1, 1, 1, 1};
    float m_diffuse[4] = {1, 1, 1, 1};
    float m_specular[4] = {0, 0, 0, 0};
    float m_texture_factor[4] = {1, 1, 1, 1};
    std::shared_ptr<SoftShader> m_vertex_shader;
    std::shared_ptr<SoftShader> m_pixel_shader;
};

} // namespace kq::graphics_soft_pc
