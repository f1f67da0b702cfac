/*
 * Converts the software device's frame commands into a RealFrame that any renderer can replay.
 * record() turns each command into a FrameDraw: it copies the clear state, clip, sampler, blend
 * and cull settings, converts subpixel positions to pixels and keeps only triangles whose three
 * corners are valid. texture_index() copies each distinct TexelBuffer once and maps its address to
 * its place in the frame's texture list, so draws that share a buffer share an index. take() hands
 * over what has built up and resets both the frame and that map, so indices start again at 0 for
 * the next frame.
 */
#include "FrameRecorder.h"

#include <utility>

#include "kq/graphics_soft_pc/FrameCommand.h"
#include "kq/graphics_soft_pc/TexelBuffer.h"

using kq::graphics_soft_pc::FrameCommand;
using kq::graphics_soft_pc::RasterVertex;
using kq::graphics_soft_pc::TexelBuffer;

void FrameRecorder::record(const FrameCommand* commands, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const FrameCommand& command = commands[i];
        FrameDraw draw;
        draw.m_clear = command.m_clear;
        draw.m_clear_color = command.m_clear_color;
        draw.m_clip_left = command.m_clip.m_left;
        draw.m_clip_top = command.m_clip.m_top;
        draw.m_clip_right = command.m_clip.m_right;
        draw.m_clip_bottom = command.m_clip.m_bottom;
        // Only a non-clear command carries shading, geometry and blend state; a clear command is
        // pushed with just its colour and clip.
        if (!command.m_clear) {
            const auto& shading = command.m_shading;
            // Only stage 0 is recorded. A missing or empty texel buffer leaves m_texture at -1, so
            // the draw replays untextured.
            const auto& stage = shading.m_textures[0];
            if (stage.m_texels && !stage.m_texels->empty()) {
                draw.m_texture = texture_index(stage.m_texels.get());
            }
            draw.m_address_u = stage.m_sampler.m_address_u;
            draw.m_address_v = stage.m_sampler.m_address_v;
            draw.m_min_filter = stage.m_sampler.m_min_filter;
            draw.m_mag_filter = stage.m_sampler.m_mag_filter;
            draw.m_additive = shading.m_additive;
            draw.m_stages = shading.m_use_stages;
            draw.m_blend_enabled = command.m_blend.m_enabled;
            draw.m_source_blend = command.m_blend.m_source;
            draw.m_destination_blend = command.m_blend.m_destination;
            draw.m_cull_mode = command.m_cull_mode;
            // Positions are stored in subpixel units, so multiplying by the reciprocal gives
            // back-buffer pixels. For instance, were subpixels 4, an m_x of 10 would become 2.5.
            const float to_pixels = 1.0f / float(RasterVertex::subpixels);
            // Every vertex is copied, even one used only by dropped triangles, so the kept indices
            // still address the same positions.
            for (const RasterVertex& vertex : command.m_vertices) {
                draw.m_vertices.push_back(FrameVertex{float(vertex.m_x) * to_pixels, float(vertex.m_y) * to_pixels,
                                                      vertex.m_u, vertex.m_v, vertex.m_color});
            }
            // Triangles with a corner the device would not draw are left out.
            for (size_t k = 0; k + 2 < command.m_indices.size(); k += 3) {
                // The k + 2 < size test reads whole triples only; a trailing incomplete triple is
                // ignored.
                const uint32_t* corner = command.m_indices.data() + k;
                if (command.m_vertices[corner[0]].m_valid && command.m_vertices[corner[1]].m_valid
                    && command.m_vertices[corner[2]].m_valid) {
                    draw.m_indices.insert(draw.m_indices.end(),
                                          {uint16_t(corner[0]), uint16_t(corner[1]), uint16_t(corner[2])});
                }
            }
            // A draw whose triangles were all dropped is not recorded at all, so replays never
            // meet a non-clear draw without indices.
            if (draw.m_indices.empty()) {
                continue;
            }
        }
        m_frame.m_draws.push_back(std::move(draw));
    }
}

RealFrame FrameRecorder::take(const std::string& name)
{
    // A moved-from object is valid but unspecified, hence the explicit reset below.
    RealFrame frame = std::move(m_frame);
    frame.m_name = name;
    m_frame = RealFrame();
    // The map must be emptied with the frame: its indices point into the old texture list, and a
    // reused buffer address would otherwise return an index the new frame does not have.
    m_texture_indices.clear();
    return frame;
}

int32_t FrameRecorder::texture_index(const TexelBuffer* texels)
{
    // The lookup is by buffer address, so a buffer drawn many times in one frame is copied once.
    const auto found = m_texture_indices.find(texels);
    if (found != m_texture_indices.end()) {
        return found->second;
    }
    FrameTexture texture;
    texture.m_width = texels->width();
    texture.m_height = texels->height();
    texture.m_opaque = texels->opaque();
    texture.m_texels.reserve(size_t(texture.m_width) * texture.m_height);
    // Copying width texels from each row(y) yields a tightly packed, top-first array of
    // width*height texels.
    for (uint32_t y = 0; y < texture.m_height; ++y) {
        texture.m_texels.insert(texture.m_texels.end(), texels->row(y), texels->row(y) + texture.m_width);
    }
    const auto index = int32_t(m_frame.m_textures.size());
    m_frame.m_textures.push_back(std::move(texture));
    m_texture_indices.emplace(texels, index);
    return index;
}
