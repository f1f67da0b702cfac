/*
 * Checked accessors for two pointers RenderParameters may lack: the device of its render context,
 * and the material context bound by MaterialInstance::render.
 */
#include "kq/render_system/RenderParameters.h"

#include "kq/Exception.h"
#include "kq/render_system/MaterialContext.h"
#include "kq/render_system/RenderContext.h"

namespace kq::render_system {

graphics::GraphicsDevice& RenderParameters::device() const
{
    // Both a null context and a context holding an empty device throw, so the returned reference
    // is always bound.
    if (m_render_context == nullptr || !m_render_context->device()) {
        KQ_THROW_UNREACHABLE("RenderParameters: no render context with a device");
    }
    return *m_render_context->device();
}

MaterialContext& RenderParameters::material_context() const
{
    if (!m_material_context) {
        KQ_THROW_UNREACHABLE("RenderParameters: no material context bound");
    }
    return *m_material_context;
}

} // namespace kq::render_system
