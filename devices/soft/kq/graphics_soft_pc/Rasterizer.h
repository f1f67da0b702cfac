#pragma once

#include <cstdint>
#include <vector>

#include "kq/graphics_soft_pc/FrameBuffer.h"
#include "kq/graphics_soft_pc/FrameCommand.h"
#include "kq/graphics_soft_pc/TexelBuffer.h"
#include "kq/graphics_soft_pc/TriangleSetup.h"

namespace kq::graphics_soft_pc {

// Draws recorded commands into a frame buffer, a band of rows at a time
// (one rasteriser per thread). The general path shades pixel by pixel;
// with fast paths on, draws of one flat colour run through span loops that
// give the same pixels: whole rows of axis-aligned rectangles, skipping
// texels of alpha 0 where they change nothing, and rows of texels fetched
// along any other triangle.
class Rasterizer
{
public:
    explicit Rasterizer(bool fast_paths = true)
        : m_fast_paths(fast_paths)
    {
    }

    void set_fast_paths(bool fast_paths) { m_fast_paths = fast_paths; }
    // Rectangles drawn by span loops so far (tests check the fast paths run).
    uint64_t fast_rectangles() const { return m_fast_rectangles; }

    // Draws the part of a command inside `area` (a band of rows, or a piece
    // of a changed rectangle).
    void execute(const FrameCommand& command, FrameBuffer& target, const ClipRect& area);

private:
    void draw_triangle(const FrameCommand& command, const TriangleSetup& setup, FrameBuffer& target,
                       const ClipRect& clip);
    // A flat-coloured triangle of the modulate-add shading (any rotation or
    // stretch): each row's texels are fetched, then finished by span loops.
    void draw_flat_triangle(const FrameCommand& command, const TriangleSetup& setup, FrameBuffer& target,
                            const ClipRect& clip);
    // Both triangles as one rectangle; false when they are not one or the
    // rectangle needs the general path.
    bool draw_rectangle(const FrameCommand& command, const uint32_t* first, const uint32_t* second,
                        const TriangleSetup& a, const TriangleSetup& b, uint32_t stages, FrameBuffer& target,
                        const ClipRect& clip);
    bool draw_textured_rectangle(const FrameCommand& command, const TriangleSetup& setup, const ClipRect& area,
                                 FrameBuffer& target);
    void finish_row(const FrameCommand& command, const uint32_t* source, bool source_opaque, uint32_t* destination,
                    size_t count);
    // Blends texels x color + the draw's additive colour into a row.
    void finish_texels(const FrameCommand& command, uint32_t color, bool source_opaque, const uint32_t* texels,
                       uint32_t* destination, size_t count);
    // The pixels [begin, end) of a row that read a texel of alpha other than
    // 0 from texture row `upper` (or `lower`, unless negative), pixel i
    // reading columns first_column + x0[i] and first_column + x1[i], both
    // non-decreasing in i (m_first_reader and m_past_reader index them).
    void visible_ranges(const TexelBuffer& texels, uint32_t upper, int64_t lower, uint32_t first_column);

    bool m_fast_paths;
    uint64_t m_fast_rectangles = 0;
    // Scratch rows and column tables, kept between draws.
    std::vector<uint32_t> m_source;
    std::vector<uint32_t> m_modulated;
    std::vector<uint32_t> m_mixed;
    std::vector<uint32_t> m_x0;
    std::vector<uint32_t> m_x1;
    std::vector<uint8_t> m_wx;
    std::vector<uint32_t> m_first_reader;
    std::vector<uint32_t> m_past_reader;
    std::vector<TexelRun> m_row_runs;
    std::vector<TexelRun> m_ranges;
};

} // namespace kq::graphics_soft_pc
