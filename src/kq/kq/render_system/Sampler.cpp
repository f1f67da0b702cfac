/*
 * Binds one material-context texture and its sampler states on the device. apply runs check first,
 * so a channel or sampler index out of range throws before any device call. check also runs after
 * loading, so a bad archive fails when it is read.
 */
#include "kq/render_system/Sampler.h"

#include <string>

#include "kq/Exception.h"
#include "kq/graphics/GraphicsDevice.h"
#include "kq/render_system/MaterialContext.h"
#include "kq/render_system/RenderParameters.h"

namespace kq::render_system {

void Sampler::apply(RenderParameters& parameters) const
{
    check();
    graphics::GraphicsDevice& device = parameters.device();
    device.set_texture(parameters.material_context().textures[size_t(m_channel)], m_sampler_index);
    for (const graphics::SamplerState& state : m_states) {
        device.set_sampler_state(m_sampler_index, state.m_state, state.m_value);
    }
}

void Sampler::check() const
{
    if (m_channel < 0 || m_channel >= MaterialContext::channel_count) {
        KQ_THROW_UNREACHABLE("Sampler: channel " + std::to_string(m_channel) + " outside 0 to "
                             + std::to_string(MaterialContext::channel_count - 1));
    }
    // m_sampler_index is unsigned, so only the upper bound is tested. For example, index 8 fails
    // against a sampler_count of 8.
    if (m_sampler_index >= sampler_count) {
        KQ_THROW_UNREACHABLE("Sampler: sampler " + std::to_string(m_sampler_index) + " outside 0 to "
                             + std::to_string(sampler_count - 1));
    }
}

} // namespace kq::render_system
