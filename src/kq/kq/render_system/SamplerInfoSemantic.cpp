/*
 * Writes one register that describes the texture in a channel: (width, height, half a texel in u,
 * half a texel in v).
 */
#include "kq/render_system/SamplerInfoSemantic.h"

#include "kq/render_system/EffectSemanticKeys.h"
#include "kq/render_system/MaterialContext.h"
#include "kq/render_system/RenderParameters.h"
#include "kq/render_system/ShaderWithSemantics.h"

namespace kq::render_system {

void SamplerInfoSemantic::apply(int32_t first_register, RenderParameters& parameters,
                                const ShaderWithSemantics& binding)
{
    // at() throws std::out_of_range for a channel outside the textures array rather than reading
    // past it.
    const auto& texture = parameters.material_context().textures.at(size_t(m_channel));
    // An absent or zero-sized texture writes zeros. This also keeps the divisions below from
    // dividing by zero.
    if (!texture || texture->width() == 0 || texture->height() == 0) {
        binding.m_shader->set_constant(uint32_t(first_register), 0.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    const auto width = float(texture->width());
    const auto height = float(texture->height());
    // For example, a 256 by 128 texture gives (256, 128, 0.001953125, 0.00390625).
    binding.m_shader->set_constant(uint32_t(first_register), width, height, 0.5f / width, 0.5f / height);
}

const low_level_logic::NamedId& SamplerInfoSemantic::name() const
{
    return sampler_info_semantic_key();
}

} // namespace kq::render_system
