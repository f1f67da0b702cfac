#pragma once

#include "kq/render_system/BaseEffectSemantic.h"

namespace kq::render_system {

// "sis": register r <- (width, height, 0.5 / width, 0.5 / height) of the
// texture of its channel, zeros when the channel holds none.
class SamplerInfoSemantic : public BaseEffectSemantic
{
public:
    // The material-context channel it reads (0 for the registered one).
    explicit SamplerInfoSemantic(int32_t channel)
        : m_channel(channel)
    {
    }

    void apply(int32_t first_register, RenderParameters& parameters, const ShaderWithSemantics& binding) override;
    const low_level_logic::NamedId& name() const override;
    uint32_t register_count() const override { return 1; }

private:
    int32_t m_channel;
};

} // namespace kq::render_system
