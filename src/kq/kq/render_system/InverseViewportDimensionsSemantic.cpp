/*
 * Writes one register from the render context's device as (width, height, 1 / width, 1 / height),
 * with the size converted to float. For example, an 800 by 600 device gives (800, 600, 0.00125,
 * about 0.001667). parameters.device() throws the engine exception when there is no render context
 * or device.
 */
#include "kq/render_system/InverseViewportDimensionsSemantic.h"

#include "kq/graphics/GraphicsDevice.h"
#include "kq/render_system/EffectSemanticKeys.h"
#include "kq/render_system/RenderParameters.h"
#include "kq/render_system/ShaderWithSemantics.h"

namespace kq::render_system {

namespace {

float inverse(float value)
{
    // Zero in gives zero out, so a device with no size puts 0 in the reciprocal slots instead of
    // infinity.
    return value != 0.0f ? 1.0f / value : 0.0f;
}

} // namespace

void InverseViewportDimensionsSemantic::apply(int32_t first_register, RenderParameters& parameters,
                                              const ShaderWithSemantics& binding)
{
    const graphics::GraphicsDevice& device = parameters.device();
    const auto width = float(device.m_width);
    const auto height = float(device.m_height);
    binding.m_shader->set_constant(uint32_t(first_register), width, height, inverse(width), inverse(height));
}

const low_level_logic::NamedId& InverseViewportDimensionsSemantic::name() const
{
    return inverse_viewport_dimensions_semantic_key();
}

} // namespace kq::render_system
