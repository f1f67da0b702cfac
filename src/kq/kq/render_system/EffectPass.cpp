/*
 * Sets up one effect pass on the graphics device, draws the bound primitive, and streams the pass
 * alone through XML archives. apply keeps a fixed order: samplers, then raw render states, then
 * for each shader binding its semantics' constants followed by activating that shader, and last
 * the draw.
 */
#include "kq/render_system/EffectPass.h"

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>

#include "kq/Exception.h"
#include "kq/graphics/BasePrimitive.h"
#include "kq/graphics/GraphicsDevice.h"
#include "kq/render_system/RenderParameters.h"
#include "kq/resource_manager/ResourceArchive.h"

namespace kq::render_system {

KQ_TYPE_ID_DEFINE(EffectPass)

void EffectPass::apply(RenderParameters& parameters) const
{
    graphics::GraphicsDevice& device = parameters.device();
    for (const Sampler& sampler : m_samplers) {
        sampler.apply(parameters);
    }
    for (const graphics::ShaderState& state : m_shader_states) {
        device.set_render_state(state.m_state, state.m_value);
    }
    for (const ShaderWithSemantics& binding : m_shaders) {
        // A binding with no shader throws before its constants are set or anything is drawn, but
        // states and bindings applied before it stay on the device.
        if (!binding.m_shader) {
            KQ_THROW_UNREACHABLE("EffectPass::apply: a shader binding without a shader");
        }
        for (const SemanticWithConstantIndex& semantic : binding.m_effect_semantics) {
            // Each semantic writes its constant for this binding before the shader is activated.
            semantic.m_semantic->apply(semantic.m_constant_index, parameters, binding);
        }
        binding.m_shader->activate();
    }
    // With no primitive, the pass only leaves its state on the device.
    if (parameters.m_primitive != nullptr) {
        parameters.m_primitive->draw();
    }
}

void EffectPass::load(std::istream& stream)
{
    resource_manager::read_this<boost::archive::xml_iarchive>(*this, stream);
}

void EffectPass::save(std::ostream& stream)
{
    resource_manager::write_this<boost::archive::xml_oarchive>(*this, stream);
}

} // namespace kq::render_system
