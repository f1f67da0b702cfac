#pragma once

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

} // namespace kq::graphics_soft_pc
