#pragma once

#include <cstdint>
#include <memory>

#include "kq/mathematics/Matrix4x4.h"

namespace kq::graphics {
class BasePrimitive;
class GraphicsDevice;
} // namespace kq::graphics

namespace kq::render_system {

class MaterialContext;
class RenderContext;

// The per-draw state a renderer fills on its stack for one frame and hands,
// through the renderables and their materials, to the effect passes and
// semantics that read it.
class RenderParameters
{
public:
    // Bit 0: m_world_projection must be recomputed before use. Bits 1 and 2
    // stand for further cached products that nothing reads; they are kept
    // only as flags.
    static constexpr uint32_t dirty_world_projection = 1;
    static constexpr uint32_t dirty_all = 7;

    // Sets dirty bits 0 and 1.
    void set_world(const mathematics::Matrix4x4<float>& world)
    {
        m_world = world;
        m_dirty_flags |= 3;
    }

    // world x projection, recomputed (clearing bit 0) when bit 0 is set.
    const mathematics::Matrix4x4<float>& world_projection()
    {
        if ((m_dirty_flags & dirty_world_projection) != 0) {
            m_dirty_flags &= ~dirty_world_projection;
            m_world_projection = mathematics::Matrix4x4<float>::multiply(m_world, m_projection);
        }
        return m_world_projection;
    }

    // The device of the render context and the bound material context; both
    // throw the engine exception when missing.
    graphics::GraphicsDevice& device() const;
    MaterialContext& material_context() const;

    uint32_t m_dirty_flags = dirty_all;
    // Row vectors: the world transform of the control being drawn.
    mathematics::Matrix4x4<float> m_world = mathematics::Matrix4x4<float>(1.0f);
    // The frame's projection (the back buffer's orthographic matrix).
    mathematics::Matrix4x4<float> m_projection = mathematics::Matrix4x4<float>(1.0f);
    // Valid while dirty bit 0 is clear.
    mathematics::Matrix4x4<float> m_world_projection = mathematics::Matrix4x4<float>(1.0f);
    // The context whose device draws; not owned.
    RenderContext* m_render_context = nullptr;
    // Set by MaterialInstance::render before the passes run.
    std::shared_ptr<MaterialContext> m_material_context;
    // The primitive the passes draw, set by MaterialInstance::render; not owned.
    graphics::BasePrimitive* m_primitive = nullptr;
};

} // namespace kq::render_system
