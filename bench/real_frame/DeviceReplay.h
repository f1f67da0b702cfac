#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "RealFrame.h"
#include "kq/graphics_soft_pc/SoftGraphicsDevice.h"

// Replays a recorded frame through the software device's own interface, at
// 1:1 or scaled (uniformly, centred) onto a larger target with bilinear
// filtering, as the game draws a full screen.
class DeviceReplay
{
public:
    DeviceReplay(const RealFrame& frame, int32_t width, int32_t height, uint32_t threads);

    void frame();

    const kq::graphics_soft_pc::SoftGraphicsDevice& device() const { return m_device; }
    kq::graphics_soft_pc::SoftGraphicsDevice& device() { return m_device; }
    uint64_t frames() const { return m_frames; }

private:
    struct Vertex
    {
        float x, y, z;
        uint32_t color;
        float u, v;
    };

    const RealFrame& m_frame;
    float m_scale;
    float m_offset_x;
    float m_offset_y;
    kq::graphics_soft_pc::SoftGraphicsDevice m_device;
    std::vector<std::shared_ptr<kq::graphics::DeviceTexture>> m_textures;
    std::shared_ptr<kq::graphics::DeviceShader> m_vertex_shader;
    std::shared_ptr<kq::graphics::DeviceShader> m_pixel_shader;
    std::vector<std::vector<Vertex>> m_vertices; // per draw, transformed
    uint64_t m_frames = 0;
};
