/*
 * Feeds the colours of the bound MaterialContext to a pass. On a fixed-function device it sets the
 * render states, the device material, the texture factor and two sampler stages from the
 * FixedFunction.h tables. Otherwise it writes four colour registers starting at first_register.
 */
#include "kq/render_system/MaterialSemantic.h"

#include "kq/graphics/FixedFunction.h"
#include "kq/graphics/GraphicsDevice.h"
#include "kq/render_system/EffectSemanticKeys.h"
#include "kq/render_system/MaterialContext.h"
#include "kq/render_system/RenderParameters.h"
#include "kq/render_system/ShaderConstants.h"
#include "kq/render_system/ShaderWithSemantics.h"

namespace kq::render_system {

namespace {

// Applies each state and value pair of one table to the given sampler. The array reference lets N
// follow the table's length.
template <size_t N>
void set_stage(graphics::GraphicsDevice& device, uint32_t sampler, const graphics::FixedFunctionSetting (&settings)[N])
{
    for (const graphics::FixedFunctionSetting& setting : settings) {
        device.set_sampler_state(sampler, setting.m_state, setting.m_value);
    }
}

} // namespace

void MaterialSemantic::apply(int32_t first_register, RenderParameters& parameters, const ShaderWithSemantics& binding)
{
    // This throws the engine exception when no material context is bound, before the device is
    // examined.
    const MaterialContext& context = parameters.material_context();
    graphics::DeviceShader& shader = *binding.m_shader;
    graphics::GraphicsDevice* device = shader.device();
    // A shader without a device takes the register path below.
    if (device != nullptr && device->m_fixed_function) {
        for (const graphics::FixedFunctionSetting& setting : graphics::fixed_function_material_render_states) {
            device->set_render_state(setting.m_state, setting.m_value);
        }
        // The first colour is fixed at opaque white; color and secondary_color fill the other two
        // slots.
        device->set_material(image::Color4<float>(1.0f, 1.0f, 1.0f, 1.0f), context.color, context.secondary_color);
        // Only additive_color reaches the fixed-function device; secondary_additive_color is not
        // used on this path.
        device->set_texture_factor(context.additive_color);
        set_stage(*device, 0, graphics::fixed_function_material_stage_0);
        set_stage(*device, 1, graphics::fixed_function_material_stage_1);
        return;
    }
    // Example: a first_register of 8 puts color in 8, secondary_color in 9,
    // secondary_additive_color in 10 and additive_color in 11.
    const auto r = uint32_t(first_register);
    set_color_constant(shader, r, context.color);
    set_color_constant(shader, r + 1, context.secondary_color);
    set_color_constant(shader, r + 2, context.secondary_additive_color);
    set_color_constant(shader, r + 3, context.additive_color);
}

const low_level_logic::NamedId& MaterialSemantic::name() const
{
    return material_semantic_key();
}

} // namespace kq::render_system
