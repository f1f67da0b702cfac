/*
 * Holds the device's sticky render, sampler and texture-stage states, textures, world matrix,
 * material and shaders. record turns one draw into a FrameCommand. It copies clip, cull and blend
 * states, and record_shading picks the pixel-shader path, the canonical two-stage path or the
 * general stage list. It then transforms each vertex through the shader's constant registers or
 * the world matrix into subpixel screen coordinates and works out its colour, lit or not. Setters
 * ignore out-of-range indices.
 */
#include "kq/graphics_soft_pc/DeviceState.h"

#include <cmath>
#include <cstring>

#include "kq/graphics/VertexFormat.h"
#include "kq/graphics_soft_pc/PixelMath.h"

namespace kq::graphics_soft_pc {

using namespace graphics;

namespace {

// A colour packed as 0xAARRGGBB, as the ambient and border states take it.
void unpack_floats(uint32_t packed, float rgba[4])
{
    // Bits 16, 8, 0 and 24 become red, green, blue and alpha, each scaled from 0..255 to 0..1.
    rgba[0] = float(channel(packed, 16)) / 255.0f;
    rgba[1] = float(channel(packed, 8)) / 255.0f;
    rgba[2] = float(channel(packed, 0)) / 255.0f;
    rgba[3] = float(channel(packed, 24)) / 255.0f;
}

bool is_pair(const int32_t arguments[3], int32_t first, int32_t second)
{
    // Only arguments 1 and 2 are checked, in either order; argument 0 is not read.
    return (arguments[1] == first && arguments[2] == second) || (arguments[1] == second && arguments[2] == first);
}

// Texel times diffuse colour, for colour and alpha.
bool modulates_texture(const StageSettings& stage)
{
    return stage.m_color_operation == ssv_operation_multiply && stage.m_alpha_operation == ssv_operation_multiply
           && is_pair(stage.m_color_arguments, ssv_texture_value, ssv_material_diffuse)
           && is_pair(stage.m_alpha_arguments, ssv_texture_value, ssv_material_diffuse);
}

// Current value plus texture factor, for colour and alpha.
bool adds_factor(const StageSettings& stage)
{
    return stage.m_color_operation == ssv_operation_add && stage.m_alpha_operation == ssv_operation_add
           && is_pair(stage.m_color_arguments, ssv_current_value, ssv_texture_factor)
           && is_pair(stage.m_alpha_arguments, ssv_current_value, ssv_texture_factor);
}

bool finite(float value)
{
    return std::isfinite(value);
}

} // namespace

DeviceState::DeviceState()
{
    // States not set below stay 0.
    m_render_states.fill(0);
    m_render_states[rsi_z_enable] = rsv_false;
    m_render_states[rsi_z_write_enable] = rsv_true;
    m_render_states[rsi_z_function] = rsv_function_less_equal;
    m_render_states[rsi_cull_mode] = rsv_cull_mode_none;
    m_render_states[rsi_fill_mode] = rsv_fill_mode_solid;
    m_render_states[rsi_alpha_blend_enable] = rsv_false;
    m_render_states[rsi_source_blend] = rsv_blend_one;
    m_render_states[rsi_destination_blend] = rsv_blend_zero;
    m_render_states[rsi_stencil_function] = rsv_function_always;
    m_render_states[rsi_stencil_enable] = rsv_false;
    m_render_states[rsi_stencil_pass] = rsv_stencil_keep;
    m_render_states[rsi_stencil_fail] = rsv_stencil_keep;
    m_render_states[rsi_stencil_z_fail] = rsv_stencil_keep;
    // -1 sets every bit, so every stencil bit is writable.
    m_render_states[rsi_stencil_write_mask] = -1;
    // This treats the four colour write mask ids as consecutive, from colour 0 through colour 3.
    for (int32_t id = rsi_color0_write_mask; id <= rsi_color3_write_mask; ++id) {
        m_render_states[id] = rsv_mask_enable;
    }
    m_render_states[rsi_scissor_test_enable] = rsv_false;
    m_render_states[rsi_lighting] = rsv_false;
    m_render_states[rsi_specular_enable] = rsv_false;
    m_render_states[rsi_ambient] = 0;
    m_render_states[rsi_diffuse_source] = rsv_source_vertex_color;
    m_render_states[rsi_ambient_source] = rsv_source_material;
}

void DeviceState::set_render_state(int32_t state, int32_t value)
{
    // Writes outside 0..render_state_count-1 are dropped, and reading such a state gives 0.
    if (state >= 0 && state < render_state_count) {
        m_render_states[size_t(state)] = value;
    }
}

int32_t DeviceState::render_state(int32_t state) const
{
    return state >= 0 && state < render_state_count ? m_render_states[size_t(state)] : 0;
}

void DeviceState::set_sampler_state(uint32_t sampler, int32_t state, int32_t value)
{
    // Samplers at or past max_samplers are ignored for both sampler and stage settings.
    if (sampler >= max_samplers) {
        return;
    }
    SamplerSettings& settings = m_samplers[sampler];
    StageSettings& stage = m_stages[sampler];
    switch (state) {
    case ssi_address_u:
        settings.m_address_u = value;
        break;
    case ssi_address_v:
        settings.m_address_v = value;
        break;
    case ssi_mag_filter:
        settings.m_mag_filter = value;
        break;
    case ssi_min_filter:
        settings.m_min_filter = value;
        break;
    case ssi_border_color:
        // The transparency value maps to 0, which is fully transparent when packed; any other
        // value is kept as packed colour bits.
        settings.m_border_color = value == ssv_border_transparency ? 0u : uint32_t(value);
        break;
    case ssi_color_argument_0:
    case ssi_color_argument_1:
    case ssi_color_argument_2:
        // The slot is the offset from argument 0, so the three argument ids are taken as
        // consecutive, giving slots 0..2.
        stage.m_color_arguments[state - ssi_color_argument_0] = value;
        break;
    case ssi_alpha_argument_0:
    case ssi_alpha_argument_1:
    case ssi_alpha_argument_2:
        stage.m_alpha_arguments[state - ssi_alpha_argument_0] = value;
        break;
    case ssi_color_operation:
        stage.m_color_operation = value;
        break;
    case ssi_alpha_operation:
        stage.m_alpha_operation = value;
        break;
    default: // address_w and mip_filter: no volumes, no mip maps
        break;
    }
}

void DeviceState::set_texture(uint32_t sampler, std::shared_ptr<SoftTexture> texture)
{
    if (sampler < max_samplers) {
        m_textures[sampler] = std::move(texture);
    }
}

void DeviceState::set_world_transform(const float elements[16])
{
    std::memcpy(m_world, elements, sizeof m_world);
}

void DeviceState::set_material(const float ambient[4], const float diffuse[4], const float specular[4])
{
    std::memcpy(m_ambient, ambient, sizeof m_ambient);
    std::memcpy(m_diffuse, diffuse, sizeof m_diffuse);
    std::memcpy(m_specular, specular, sizeof m_specular);
}

void DeviceState::set_texture_factor(const float color[4])
{
    std::memcpy(m_texture_factor, color, sizeof m_texture_factor);
}

void DeviceState::set_shader(std::shared_ptr<SoftShader> shader)
{
    // A shader with no built-in program clears its slot, so record falls back to fixed function
    // for that stage. The pointer is dereferenced, so it must not be null.
    const bool loaded = shader->program() != bp_none;
    if (shader->stage() == shs_vertex) {
        m_vertex_shader = loaded ? std::move(shader) : nullptr;
    } else {
        m_pixel_shader = loaded ? std::move(shader) : nullptr;
    }
}

void DeviceState::release()
{
    for (auto& texture : m_textures) {
        texture.reset();
    }
    m_vertex_shader.reset();
    m_pixel_shader.reset();
}

ClipRect DeviceState::clip(uint32_t width, uint32_t height) const
{
    const ClipRect target{0, 0, int32_t(width), int32_t(height)};
    // m_scissor defaults to all zeros, so turning the scissor test on without setting a rectangle
    // clips everything. Example: 640x480 with scissor {100,100,800,200} gives {100,100,640,200}.
    return render_state(rsi_scissor_test_enable) == rsv_true ? target.intersection(m_scissor) : target;
}

bool DeviceState::canonical_stages(PixelShading& shading) const
{
    // A set stage 2 or later always forces the general stage path.
    for (uint32_t stage = 2; stage < max_samplers; ++stage) {
        if (m_stages[stage].is_set()) {
            return false;
        }
    }
    const StageSettings& first = m_stages[0];
    const StageSettings& second = m_stages[1];
    const bool textured = modulates_texture(first);
    if (!textured && first.is_set()) {
        return false;
    }
    const bool additive = adds_factor(second);
    if (!additive && second.is_set()) {
        return false;
    }
    // If stage 0 is unset or no texture is bound, texture slot 0 stays as record_shading released
    // it.
    if (textured && m_textures[0]) {
        shading.m_textures[0].m_texels = m_textures[0]->texels();
        shading.m_textures[0].m_sampler = m_samplers[0];
    }
    // This reads m_texture_factor, so record_shading must pack it before calling this.
    shading.m_additive = additive ? shading.m_texture_factor : 0u;
    return true;
}

void DeviceState::record_shading(PixelShading& shading, const SoftShader* pixel_shader) const
{
    // Commands may be reused, so earlier textures, stage flags and counts are cleared before
    // anything is filled in.
    shading.release_textures();
    shading.m_use_stages = false;
    shading.m_stage_count = 0;
    shading.m_texture_factor = pack_floats(m_texture_factor[0], m_texture_factor[1], m_texture_factor[2],
                                           m_texture_factor[3]);
    shading.m_specular = pack_floats(m_specular[0], m_specular[1], m_specular[2], m_specular[3]);
    // On the shader path, stages are ignored: register 3 becomes the additive colour and texture 0
    // is always sampled if bound.
    if (pixel_shader != nullptr) {
        // modulate_add: the colour register is folded into the vertex colours.
        const auto additive = pixel_shader->constant(3);
        shading.m_additive = pack_floats(additive[0], additive[1], additive[2], additive[3]);
        if (m_textures[0]) {
            shading.m_textures[0].m_texels = m_textures[0]->texels();
            shading.m_textures[0].m_sampler = m_samplers[0];
        }
        return;
    }
    if (canonical_stages(shading)) {
        return;
    }
    shading.m_use_stages = true;
    // Every stage is copied, but the count is the last set stage plus one. Example: stages 0 and 2
    // set give a count of 3, with unset stage 1 included. Only set stages get their textures.
    for (uint32_t stage = 0; stage < max_samplers; ++stage) {
        shading.m_stages[stage] = m_stages[stage];
        if (m_stages[stage].is_set()) {
            shading.m_stage_count = stage + 1;
            if (m_textures[stage]) {
                shading.m_textures[stage].m_texels = m_textures[stage]->texels();
                shading.m_textures[stage].m_sampler = m_samplers[stage];
            }
        }
    }
}

bool DeviceState::record(FrameCommand& command, const uint8_t* vertices, uint32_t vertex_count, uint32_t format,
                         uint32_t width, uint32_t height, bool fixed_function) const
{
    const uint32_t stride = vertex_size(format);
    // A stride of 0 marks a format that is not drawn. With colour 0 writes off, nothing can show.
    if (stride == 0 || render_state(rsi_color0_write_mask) == rsv_mask_disable) {
        return false;
    }
    // Any bit at or above the texture field means the vertex carries u and v at bytes 16 and 20.
    const bool has_texture_coordinates = (format >> vf_texture_field_first_bit) != 0;
    // fixed_function ignores both shaders, even if they are loaded.
    const SoftShader* vertex_shader = fixed_function ? nullptr : m_vertex_shader.get();
    const SoftShader* pixel_shader = fixed_function ? nullptr : m_pixel_shader.get();

    // The command may hold an earlier clear, so the flag is reset explicitly.
    command.m_clear = false;
    command.m_clip = clip(width, height);
    command.m_cull_mode = render_state(rsi_cull_mode);
    command.m_blend.m_enabled = render_state(rsi_alpha_blend_enable) == rsv_true;
    command.m_blend.m_source = render_state(rsi_source_blend);
    command.m_blend.m_destination = render_state(rsi_destination_blend);
    record_shading(command.m_shading, pixel_shader);

    // The vertex stage: the built-in 2D program or the fixed-function transform.
    float matrix[16];
    float inverse_width = 0.0f;
    float inverse_height = 0.0f;
    // Registers 0..3 hold the matrix row by row, and register 4's third and fourth values are the
    // inverse target width and height.
    if (vertex_shader != nullptr) {
        for (uint32_t row = 0; row < 4; ++row) {
            const auto values = vertex_shader->constant(row);
            std::memcpy(matrix + 4 * row, values.data(), sizeof(float) * 4);
        }
        const auto viewport = vertex_shader->constant(4);
        inverse_width = viewport[2];
        inverse_height = viewport[3];
    } else {
        std::memcpy(matrix, m_world, sizeof matrix);
    }

    // Lighting is only applied without a vertex shader.
    const bool lighting = vertex_shader == nullptr && render_state(rsi_lighting) == rsv_true;
    float ambient_light[4];
    unpack_floats(uint32_t(render_state(rsi_ambient)), ambient_light);
    const bool diffuse_from_material = render_state(rsi_diffuse_source) == rsv_source_material;
    const bool ambient_from_vertex = render_state(rsi_ambient_source) == rsv_source_vertex_color;
    const bool specular = render_state(rsi_specular_enable) == rsv_true;
    // White is the identity; it is only multiplied in when a pixel shader is set.
    std::array<float, 4> color_register{1.0f, 1.0f, 1.0f, 1.0f};
    if (pixel_shader != nullptr) {
        color_register = pixel_shader->constant(0);
    }

    const float half_width = float(width) * 0.5f;
    const float half_height = float(height) * 0.5f;
    // fit_recorded runs after the resize so the buffer only keeps spare room that the current size
    // justifies.
    command.m_vertices.resize(vertex_count);
    fit_recorded(command.m_vertices);
    for (uint32_t i = 0; i < vertex_count; ++i) {
        // Vertex layout: three position floats at byte 0, a packed colour at 12, and optional u
        // and v at 16 and 20; stride comes from the format.
        const uint8_t* source = vertices + size_t(i) * stride;
        float position[3];
        uint32_t packed = 0;
        std::memcpy(position, source, sizeof position);
        std::memcpy(&packed, source + 12, sizeof packed);
        RasterVertex& vertex = command.m_vertices[i];
        vertex.m_u = 0.0f;
        vertex.m_v = 0.0f;
        if (has_texture_coordinates) {
            std::memcpy(&vertex.m_u, source + 16, sizeof(float));
            std::memcpy(&vertex.m_v, source + 20, sizeof(float));
        }

        const float p[4] = {position[0], position[1], position[2], 1.0f};
        float out[4];
        for (uint32_t column = 0; column < 4; ++column) {
            // Row vector times matrix: out[c] is the sum over r of p[r] * matrix[4r + c].
            out[column] = p[0] * matrix[column] + p[1] * matrix[4 + column] + p[2] * matrix[8 + column]
                          + p[3] * matrix[12 + column];
        }
        if (vertex_shader != nullptr) {
            // Back-buffer pixels to clip space, as the viewport register describes.
            out[0] = out[0] * 2.0f * inverse_width - out[3];
            out[1] = out[3] - out[1] * 2.0f * inverse_height;
        }
        // Divides by w, then maps -1..1 across the target with y flipped. Example: for a width of
        // 640, a clip-space x of 0 lands at 320.
        const float screen_x = (out[0] / out[3] + 1.0f) * half_width;
        const float screen_y = (1.0f - out[1] / out[3]) * half_height;
        const float limit = float(RasterVertex::max_coordinate);
        // A vertex needs w > 0 and finite screen coordinates under max_coordinate in size. m_x and
        // m_y are only written for valid vertices.
        vertex.m_valid = out[3] > 0.0f && finite(screen_x) && finite(screen_y) && std::fabs(screen_x) < limit
                         && std::fabs(screen_y) < limit;
        if (vertex.m_valid) {
            // Positions are stored in fixed point, in subpixel units, rounded to the nearest.
            vertex.m_x = int32_t(std::lround(screen_x * RasterVertex::subpixels));
            vertex.m_y = int32_t(std::lround(screen_y * RasterVertex::subpixels));
        }

        // Vertex colours are packed red in the low byte, alpha in the high one.
        const float color[4] = {float(packed & 0xFF) / 255.0f, float((packed >> 8) & 0xFF) / 255.0f,
                                float((packed >> 16) & 0xFF) / 255.0f, float(packed >> 24) / 255.0f};
        float result[4];
        for (uint32_t k = 0; k < 4; ++k) {
            if (lighting) {
                // Example: vertex colour 0.5, diffuse from the vertex, material diffuse 1, ambient
                // from the material at 1 and ambient light 0.2 give 0.5 * 1 + 1 * 0.2 = 0.7.
                const float diffuse_source = diffuse_from_material ? m_diffuse[k] : color[k];
                const float ambient_source = ambient_from_vertex ? color[k] : m_ambient[k];
                result[k] = diffuse_source * m_diffuse[k] + ambient_source * ambient_light[k];
                if (specular) {
                    result[k] += m_specular[k];
                }
            } else {
                result[k] = color[k];
            }
            if (pixel_shader != nullptr) {
                // modulate_add's colour register, applied per vertex.
                result[k] *= color_register[k];
            }
        }
        // The float channels are passed in red, green, blue, alpha order.
        vertex.m_color = pack_floats(result[0], result[1], result[2], result[3]);
    }
    return true;
}

} // namespace kq::graphics_soft_pc
