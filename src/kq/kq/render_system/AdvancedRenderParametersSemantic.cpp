/*
 * A semantic that takes no registers and does nothing when applied; only its registry key
 * identifies it.
 */
#include "kq/render_system/AdvancedRenderParametersSemantic.h"

#include "kq/render_system/EffectSemanticKeys.h"

namespace kq::render_system {

// Ignores every argument, in line with register_count returning 0.
void AdvancedRenderParametersSemantic::apply(int32_t /*first_register*/, RenderParameters& /*parameters*/,
                                             const ShaderWithSemantics& /*binding*/)
{
}

const low_level_logic::NamedId& AdvancedRenderParametersSemantic::name() const
{
    return advanced_render_parameters_semantic_key();
}

} // namespace kq::render_system
