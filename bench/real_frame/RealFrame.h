#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One frame of the real game as the software device recorded it, in a form
// any renderer can replay: the textures it read and its draws in order.
struct FrameTexture
{
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    bool m_opaque = false;
    std::vector<uint32_t> m_texels; // straight-alpha 0xAARRGGBB, rows top first
};

// A vertex after the game's transform: back-buffer pixels at 1024x768
// (pixel centres at whole coordinates), texture coordinates, colour 0xAARRGGBB.
struct FrameVertex
{
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_u = 0.0f;
    float m_v = 0.0f;
    uint32_t m_color = 0xFFFFFFFFu;
};

struct FrameDraw
{
    bool m_clear = false;
    uint32_t m_clear_color = 0;
    // Right and bottom exclusive; the whole target when no scissor applies.
    int32_t m_clip_left = 0;
    int32_t m_clip_top = 0;
    int32_t m_clip_right = 0;
    int32_t m_clip_bottom = 0;
    int32_t m_texture = -1; // index into RealFrame::m_textures, -1 untextured
    int32_t m_address_u = 0;
    int32_t m_address_v = 0;
    int32_t m_min_filter = 0;
    int32_t m_mag_filter = 0;
    uint32_t m_additive = 0;
    bool m_blend_enabled = false;
    int32_t m_source_blend = 0;
    int32_t m_destination_blend = 0;
    int32_t m_cull_mode = 0;
    // Drawn by fixed-function stages the replay reduces to texture x colour.
    bool m_stages = false;
    std::vector<FrameVertex> m_vertices;
    std::vector<uint16_t> m_indices;
};

struct RealFrame
{
    static constexpr int32_t width = 1024;
    static constexpr int32_t height = 768;

    std::string m_name;
    std::vector<FrameTexture> m_textures;
    std::vector<FrameDraw> m_draws;
    // What the game's device presented for this frame (0xAARRGGBB).
    std::vector<uint32_t> m_presented;

    size_t triangle_count() const
    {
        size_t count = 0;
        for (const FrameDraw& draw : m_draws) {
            count += draw.m_indices.size() / 3;
        }
        return count;
    }
};
