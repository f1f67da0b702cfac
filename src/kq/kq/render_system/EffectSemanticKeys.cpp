#include "kq/render_system/EffectSemanticKeys.h"

#include <memory>

#include "kq/render_system/AdvancedRenderParametersSemantic.h"
#include "kq/render_system/EffectSemanticRegistration.h"
#include "kq/render_system/InverseViewportDimensionsSemantic.h"
#include "kq/render_system/MaterialSemantic.h"
#include "kq/render_system/SamplerInfoSemantic.h"
#include "kq/render_system/WorldTransformationSemantic.h"

namespace kq::render_system {

// Each key makes the ones before it first, so the six keep the named ids
// 1 to 6 in this order whatever order the initialisers run in.

const low_level_logic::NamedId& material_semantic_key()
{
    static const low_level_logic::NamedId key("ms");
    return key;
}

const low_level_logic::NamedId& sampler_info_semantic_key()
{
    material_semantic_key();
    static const low_level_logic::NamedId key("sis");
    return key;
}

const low_level_logic::NamedId& advanced_render_parameters_semantic_key()
{
    sampler_info_semantic_key();
    static const low_level_logic::NamedId key("arps");
    return key;
}

const low_level_logic::NamedId& world_transformation_semantic_key()
{
    advanced_render_parameters_semantic_key();
    static const low_level_logic::NamedId key("wts");
    return key;
}

const low_level_logic::NamedId& inverse_viewport_dimensions_semantic_key()
{
    world_transformation_semantic_key();
    static const low_level_logic::NamedId key("ivds");
    return key;
}

namespace {

// The first five registrations, in order ("sts" is registered with its class).
const EffectSemanticRegistration material_registration(std::make_shared<MaterialSemantic>());
const EffectSemanticRegistration sampler_info_registration(std::make_shared<SamplerInfoSemantic>(0));
const EffectSemanticRegistration advanced_render_parameters_registration(
    std::make_shared<AdvancedRenderParametersSemantic>());
const EffectSemanticRegistration world_transformation_registration(std::make_shared<WorldTransformationSemantic>());
const EffectSemanticRegistration inverse_viewport_dimensions_registration(
    std::make_shared<InverseViewportDimensionsSemantic>());

} // namespace

} // namespace kq::render_system
