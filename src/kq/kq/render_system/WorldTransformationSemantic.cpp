/*
 * Supplies the world transform to a shader binding. A programmable device gets the world matrix in
 * four registers. A fixed-function device instead gets the world-projection product through its
 * own transform call, and no constants are written.
 */
#include "kq/render_system/WorldTransformationSemantic.h"

#include "kq/graphics/GraphicsDevice.h"
#include "kq/render_system/EffectSemanticKeys.h"
#include "kq/render_system/RenderParameters.h"
#include "kq/render_system/ShaderConstants.h"
#include "kq/render_system/ShaderWithSemantics.h"

namespace kq::render_system {

void WorldTransformationSemantic::apply(int32_t first_register, RenderParameters& parameters,
                                        const ShaderWithSemantics& binding)
{
    // A shader with no device falls through to the constant path.
    graphics::GraphicsDevice* device = binding.m_shader->device();
    if (device != nullptr && device->m_fixed_function) {
        device->set_world_transform(parameters.world_projection());
        return;
    }
    set_matrix_constants(*binding.m_shader, uint32_t(first_register), parameters.m_world);
}

const low_level_logic::NamedId& WorldTransformationSemantic::name() const
{
    return world_transformation_semantic_key();
}

} // namespace kq::render_system
