#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kq/graphics_soft_pc/BlendSettings.h"
#include "kq/graphics_soft_pc/ClipRect.h"
#include "kq/graphics_soft_pc/PixelShading.h"
#include "kq/graphics_soft_pc/RasterVertex.h"

namespace kq::graphics_soft_pc {

// One recorded operation of a frame: a clear or a draw. A draw owns copies
// of its vertices (after the vertex stage) and indices, and holds its
// textures' texels until the frame is rasterised.
struct FrameCommand
{
    bool m_clear = false;
    uint32_t m_clear_color = 0;
    ClipRect m_clip;
    std::vector<RasterVertex> m_vertices;
    std::vector<uint32_t> m_indices; // three per triangle
    PixelShading m_shading;
    BlendSettings m_blend;
    int32_t m_cull_mode = 0;
};

// Lets a recorded buffer go of room that only an earlier, larger draw in its
// slot needed, so what the records hold follows the frames drawn now, not
// every frame drawn before. Called once the buffer holds its new draw.
template <typename T>
void fit_recorded(std::vector<T>& buffer)
{
    constexpr size_t slack_bytes = 4096;
    if (buffer.capacity() * sizeof(T) > slack_bytes && buffer.capacity() > buffer.size() * 2) {
        buffer.shrink_to_fit();
    }
}

} // namespace kq::graphics_soft_pc
