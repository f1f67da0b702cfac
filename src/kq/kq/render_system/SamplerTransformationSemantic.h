#pragma once

#include "kq/render_system/BaseEffectSemantic.h"

namespace kq::render_system {

// "sts": registers r to r+3 <- the texture matrix of its channel.
class SamplerTransformationSemantic : public BaseEffectSemantic
{
public:
    // The material-context channel it reads (0 for the registered one).
    explicit SamplerTransformationSemantic(int32_t channel)
        : m_channel(channel)
    {
    }

    void apply(int32_t first_register, RenderParameters& parameters, const ShaderWithSemantics& binding) override;
    const low_level_logic::NamedId& name() const override;
    uint32_t register_count() const override { return 4; }

private:
    int32_t m_channel;
};

} // namespace kq::render_system
