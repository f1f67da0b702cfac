#pragma once

#include <cstdint>
#include <vector>

// The synthetic hidden-object frame every renderer of the benchmark draws:
// textures (straight-alpha 0xAARRGGBB texels) and the quads that show them.
struct BenchTexture
{
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    bool m_opaque = false;
    std::vector<uint32_t> m_texels;
};

struct BenchQuad
{
    uint32_t m_texture = 0;
    // Source rectangle in texels, destination position in 1:1 pixels
    // (same size as the source unless a drawn size is given).
    int32_t m_source_x = 0;
    int32_t m_source_y = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_x = 0;
    int32_t m_y = 0;
    uint32_t m_color = 0xFFFFFFFFu; // modulation, 0xAARRGGBB
    // Glyphs of one text: drawn as one primitive by the device.
    uint32_t m_batch = 0;
    // Drawn size in 1:1 pixels (0: the source's), turned by m_angle degrees
    // clockwise about its centre, filtered bilinearly even at 1:1 when smooth.
    int32_t m_draw_width = 0;
    int32_t m_draw_height = 0;
    float m_angle = 0.0f;
    bool m_smooth = false;

    int32_t draw_width() const { return m_draw_width != 0 ? m_draw_width : m_width; }
    int32_t draw_height() const { return m_draw_height != 0 ? m_draw_height : m_height; }
    // Drawn by a plain copy of the source rectangle (scaled only by the frame).
    bool plain() const { return draw_width() == m_width && draw_height() == m_height && m_angle == 0.0f && !m_smooth; }
};

struct BenchScene
{
    static constexpr int32_t width = 1024;
    static constexpr int32_t height = 768;

    std::vector<BenchTexture> m_textures;
    std::vector<BenchQuad> m_quads;

    static BenchScene make();
    // Bytes read and written per frame at scale 1 (texels read, pixels read
    // when blended, pixels written).
    uint64_t bytes_touched() const;
};
