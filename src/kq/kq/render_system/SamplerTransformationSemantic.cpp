/*
 * Writes a channel's texture matrix into four shader registers. It also builds, at static
 * initialisation, an EffectSemanticRegistration holding a channel-0 instance under the key "sts".
 * The key comes from a function-local static, so it exists on first use whichever file initialises
 * first.
 */
#include "kq/render_system/SamplerTransformationSemantic.h"

#include <memory>

#include "kq/render_system/EffectSemanticKeys.h"
#include "kq/render_system/EffectSemanticRegistration.h"
#include "kq/render_system/MaterialContext.h"
#include "kq/render_system/RenderParameters.h"
#include "kq/render_system/ShaderConstants.h"
#include "kq/render_system/ShaderWithSemantics.h"

namespace kq::render_system {

// The last of the six keys; the five before it are made first, whichever
// source file's initialisers run first.
const low_level_logic::NamedId& sampler_transformation_semantic_key()
{
    // The result is discarded. The call matters only because it builds the earlier keys' statics
    // before this one.
    inverse_viewport_dimensions_semantic_key();
    static const low_level_logic::NamedId key("sts");
    return key;
}

namespace {

// This is a namespace-scope object, so it is built during this file's static initialisation,
// before any code in the file runs.
const EffectSemanticRegistration sampler_transformation_registration(
    std::make_shared<SamplerTransformationSemantic>(0));

} // namespace

void SamplerTransformationSemantic::apply(int32_t first_register, RenderParameters& parameters,
                                          const ShaderWithSemantics& binding)
{
    // The matrix is written row by row, with the first row at first_register. at() throws
    // std::out_of_range for a bad channel.
    set_matrix_constants(*binding.m_shader, uint32_t(first_register),
                         parameters.material_context().texture_matrices.at(size_t(m_channel)));
}

const low_level_logic::NamedId& SamplerTransformationSemantic::name() const
{
    return sampler_transformation_semantic_key();
}

} // namespace kq::render_system
