#pragma once

#include "kq/render_system/BaseEffectSemantic.h"

namespace kq::render_system {

// "wts": registers r to r+3 <- the world matrix; on a fixed-function device
// the world x projection matrix becomes the device's world transform instead.
class WorldTransformationSemantic : public BaseEffectSemantic
{
public:
    void apply(int32_t first_register, RenderParameters& parameters, const ShaderWithSemantics& binding) override;
    const low_level_logic::NamedId& name() const override;
    uint32_t register_count() const override { return 4; }
};

} // namespace kq::render_system
