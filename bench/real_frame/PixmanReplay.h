#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <pixman.h>

#include "RealFrame.h"

// The same frame with pixman: each quad of a draw becomes one composite of
// its texture (premultiplied) under an affine transform from the target to
// the texels, OVER for alpha blending, a solid mask for a fading quad, a
// solid colour through the texture's alpha for a tinted one (text),
// nearest texels at 1:1 and bilinear when scaled. Draws that are not quads
// are counted and left out.
class PixmanReplay
{
public:
    PixmanReplay(const RealFrame& frame, int32_t width, int32_t height);
    ~PixmanReplay();

    PixmanReplay(const PixmanReplay&) = delete;
    PixmanReplay& operator=(const PixmanReplay&) = delete;

    void frame();

    // Per frame: composites made, triangles left out.
    size_t composites() const { return m_operations.size(); }
    size_t skipped_triangles() const { return m_skipped_triangles; }
    const std::vector<uint32_t>& target() const { return m_target; }

private:
    struct Operation
    {
        bool m_fill = false;
        uint32_t m_fill_color = 0;
        pixman_op_t m_op = PIXMAN_OP_OVER;
        pixman_image_t* m_source = nullptr; // a texture or a solid colour
        pixman_image_t* m_mask = nullptr;
        // The texture is the mask (its transform and filter go there).
        bool m_texture_as_mask = false;
        bool m_transformed = false;
        pixman_transform_t m_transform{};
        pixman_filter_t m_filter = PIXMAN_FILTER_NEAREST;
        pixman_repeat_t m_repeat = PIXMAN_REPEAT_NONE;
        int32_t m_source_x = 0;
        int32_t m_source_y = 0;
        int32_t m_x = 0;
        int32_t m_y = 0;
        int32_t m_width = 0;
        int32_t m_height = 0;
    };

    void add_quads(const FrameDraw& draw);
    pixman_image_t* solid(uint32_t color);

    const RealFrame& m_frame;
    float m_scale;
    float m_offset_x;
    float m_offset_y;
    int32_t m_width;
    int32_t m_height;
    std::vector<uint32_t> m_target;
    pixman_image_t* m_destination = nullptr;
    std::vector<std::vector<uint32_t>> m_pixels;
    std::vector<pixman_image_t*> m_images;
    std::vector<std::pair<uint32_t, pixman_image_t*>> m_solids;
    std::vector<Operation> m_operations;
    size_t m_skipped_triangles = 0;
};
