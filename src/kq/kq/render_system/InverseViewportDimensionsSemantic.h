#pragma once

#include "kq/render_system/BaseEffectSemantic.h"

namespace kq::render_system {

// "ivds": register r <- (width, height, 1 / width, 1 / height) of the back
// buffer of the render context's device (0 for 1 / 0).
class InverseViewportDimensionsSemantic : public BaseEffectSemantic
{
public:
    void apply(int32_t first_register, RenderParameters& parameters, const ShaderWithSemantics& binding) override;
    const low_level_logic::NamedId& name() const override;
    uint32_t register_count() const override { return 1; }
};

} // namespace kq::render_system
