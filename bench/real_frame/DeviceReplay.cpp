/*
 * Replays a recorded RealFrame on a graphics device of any size. The constructor uploads the
 * recorded textures, loads a 2D transform vertex shader and a modulate-add pixel shader, and
 * converts every draw's vertices once. frame() then only sets shader constants, per-draw scissor,
 * blend, sampler and texture state, and issues the draws. m_vertices is indexed in step with
 * m_frame.m_draws.
 */
#include "DeviceReplay.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "kq/graphics/DeviceCodes.h"
#include "kq/graphics/ShaderPrograms.h"
#include "kq/graphics/StateCodes.h"
#include "kq/graphics/VertexFormat.h"

namespace {

// Builds a short text description (stage, program, register count) and lets the shader parse it,
// returning the shader so the call can sit in an initialiser.
std::shared_ptr<kq::graphics::DeviceShader> load(std::shared_ptr<kq::graphics::DeviceShader> shader,
                                                 const char* stage, const char* program, int registers)
{
    std::istringstream text("kq_shader 1\nstage " + std::string(stage) + "\nprogram " + program + "\nregisters "
                            + std::to_string(registers) + "\n");
    shader->load(text);
    return shader;
}

// Takes the byte at shift and maps 0..255 onto 0..1; for example, 0x80 at shift 8 gives about
// 0.502.
float channel(uint32_t packed, int shift)
{
    return float((packed >> shift) & 0xFF) / 255.0f;
}

} // namespace

DeviceReplay::DeviceReplay(const RealFrame& frame, int32_t width, int32_t height, uint32_t threads)
    : m_frame(frame), m_device(nullptr)
{
    using namespace kq::graphics;
    // The smaller ratio keeps the aspect and fits the whole frame; a target twice as wide but
    // equally tall gets scale 1 with the picture centred. The offset term 0.5 * scale - 0.5 is 0
    // at scale 1 and 0.5 at scale 2.
    m_scale = std::min(float(width) / float(RealFrame::width), float(height) / float(RealFrame::height));
    // Pixel edges (-0.5 ... size - 0.5) map onto the target's, centred.
    m_offset_x = (float(width) - float(RealFrame::width) * m_scale) * 0.5f + 0.5f * m_scale - 0.5f;
    m_offset_y = (float(height) - float(RealFrame::height) * m_scale) * 0.5f + 0.5f * m_scale - 0.5f;
    m_device.set_threads(threads);
    m_device.set_draw_changes_only(false); // the same frame is timed over and over
    GraphicsDeviceSettings settings;
    settings.m_width = width;
    settings.m_height = height;
    m_device.initialize(settings);
    for (const FrameTexture& source : frame.m_textures) {
        auto texture = m_device.create_texture();
        texture->allocate(source.m_width, source.m_height, tf_rgba8);
        // Source texels hold alpha in the top byte and red in bits 16 to 23; they are reordered
        // into R, G, B, A bytes for tf_rgba8.
        std::vector<uint8_t> bytes(source.m_texels.size() * 4);
        for (size_t i = 0; i < source.m_texels.size(); ++i) {
            const uint32_t t = source.m_texels[i];
            bytes[4 * i] = uint8_t(t >> 16);
            bytes[4 * i + 1] = uint8_t(t >> 8);
            bytes[4 * i + 2] = uint8_t(t);
            bytes[4 * i + 3] = uint8_t(t >> 24);
        }
        texture->lock(0, 0, source.m_width, source.m_height, lm_write);
        texture->write_pixels(bytes.data(), 0, 0, source.m_width * 4, 0, 0, source.m_width, source.m_height);
        texture->unlock();
        m_textures.push_back(texture);
    }
    // The register counts match the constants frame() sets: 0 to 4 for the vertex shader, 0 to 3
    // for the pixel shader.
    m_vertex_shader = load(m_device.create_vertex_shader(), "vertex", sp_transform_2d, 5);
    m_pixel_shader = load(m_device.create_pixel_shader(), "pixel", sp_modulate_add, 4);
    // The recorded positions are the game's output: the replay only scales them.
    for (const FrameDraw& draw : frame.m_draws) {
        std::vector<Vertex> vertices;
        for (const FrameVertex& v : draw.m_vertices) {
            // Swaps bytes 0 and 2 and keeps the others, so 0x11223344 becomes 0x11443322.
            const uint32_t c = v.m_color;
            // Vertex colours are red in the low byte.
            const uint32_t color = (c & 0xFF00FF00u) | ((c >> 16) & 0xFF) | ((c & 0xFF) << 16);
            vertices.push_back({v.m_x, v.m_y, 0.0f, color, v.m_u, v.m_v});
        }
        // Pushed for every draw, clears included (with whatever vertices they recorded), so index
        // i here matches draw i in frame().
        m_vertices.push_back(std::move(vertices));
    }
}

void DeviceReplay::frame()
{
    using namespace kq::graphics;
    ++m_frames;
    // At scale 1 the recorded filters are kept and only partial draws are scissored.
    const bool scaled = m_scale != 1.0f;
    m_device.begin_scene();
    // Rows of the transform: x' = x * scale + offset_x and y' = y * scale + offset_y. Constant 4
    // carries the target size and its reciprocals.
    m_vertex_shader->set_constant(0, m_scale, 0, 0, 0);
    m_vertex_shader->set_constant(1, 0, m_scale, 0, 0);
    m_vertex_shader->set_constant(2, 0, 0, 1, 0);
    m_vertex_shader->set_constant(3, m_offset_x, m_offset_y, 0, 1);
    const float w = float(m_device.m_width);
    const float h = float(m_device.m_height);
    m_vertex_shader->set_constant(4, w, h, 1.0f / w, 1.0f / h);
    // Constants 0 to 2 stay fixed for the frame; only constant 3 changes per draw.
    m_pixel_shader->set_constant(0, 1, 1, 1, 1);
    m_pixel_shader->set_constant(1, 1, 1, 1, 1);
    m_pixel_shader->set_constant(2, 0, 0, 0, 0);
    m_vertex_shader->activate();
    m_pixel_shader->activate();
    for (size_t i = 0; i < m_frame.m_draws.size(); ++i) {
        const FrameDraw& draw = m_frame.m_draws[i];
        const bool whole = draw.m_clip_left <= 0 && draw.m_clip_top <= 0 && draw.m_clip_right >= RealFrame::width
                           && draw.m_clip_bottom >= RealFrame::height;
        // Scaled, the frame covers only part of the target: the game clips to
        // its picture, so nothing is drawn into the margins.
        const bool clip = !whole || scaled;
        m_device.set_render_state(rsi_scissor_test_enable, clip ? rsv_true : rsv_false);
        if (clip) {
            // Maps a recorded pixel edge to a target edge; at scale 2 with offset 0.5, edge 10
            // becomes 20.
            const auto edge = [this](int32_t v, float offset) {
                return int32_t(std::lround(float(v) * m_scale + offset + 0.5f - 0.5f * m_scale));
            };
            // Edges are clamped to the recorded frame first, so a scaled scissor never reaches
            // into the margins.
            m_device.set_scissor_rect(edge(std::max(draw.m_clip_left, 0), m_offset_x),
                                      edge(std::max(draw.m_clip_top, 0), m_offset_y),
                                      edge(std::min(draw.m_clip_right, RealFrame::width), m_offset_x),
                                      edge(std::min(draw.m_clip_bottom, RealFrame::height), m_offset_y));
        }
        if (draw.m_clear) {
            const uint32_t c = draw.m_clear_color;
            // The byte at shift 0 goes into m_color[0], up to shift 24 in m_color[3]; continue
            // skips all draw state for a clear.
            m_device.m_color[0] = channel(c, 0);
            m_device.m_color[1] = channel(c, 8);
            m_device.m_color[2] = channel(c, 16);
            m_device.m_color[3] = channel(c, 24);
            m_device.clear(cf_target, 1.0f, 0);
            continue;
        }
        m_device.set_render_state(rsi_alpha_blend_enable, draw.m_blend_enabled ? rsv_true : rsv_false);
        m_device.set_render_state(rsi_source_blend, draw.m_source_blend);
        m_device.set_render_state(rsi_destination_blend, draw.m_destination_blend);
        m_device.set_render_state(rsi_cull_mode, draw.m_cull_mode);
        // When scaled, linear filtering replaces the recorded filters.
        m_device.set_sampler_state(0, ssi_min_filter, scaled ? int32_t(ssv_filter_linear) : draw.m_min_filter);
        m_device.set_sampler_state(0, ssi_mag_filter, scaled ? int32_t(ssv_filter_linear) : draw.m_mag_filter);
        m_device.set_sampler_state(0, ssi_address_u, draw.m_address_u);
        m_device.set_sampler_state(0, ssi_address_v, draw.m_address_v);
        // A negative texture index marks an untextured draw, which binds null.
        m_device.set_texture(draw.m_texture >= 0 ? m_textures[size_t(draw.m_texture)] : nullptr, 0);
        const uint32_t a = draw.m_additive;
        // The additive colour uses the same layout as the texels, red in bits 16 to 23 and alpha
        // in the top byte.
        m_pixel_shader->set_constant(3, channel(a, 16), channel(a, 8), channel(a, 0), channel(a, 24));
        const std::vector<Vertex>& vertices = m_vertices[i];
        // Indices come in threes, one triangle each.
        m_device.draw_indexed_user_primitives(pt_triangle_list, uint32_t(draw.m_indices.size() / 3),
                                              uint32_t(vertices.size()), draw.m_indices.data(), vertices.data(),
                                              vf_textured);
    }
    // Each timed frame includes ending the scene and presenting it.
    m_device.end_scene();
    m_device.present();
}
