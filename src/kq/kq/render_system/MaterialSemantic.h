#pragma once

#include "kq/render_system/BaseEffectSemantic.h"

namespace kq::render_system {

// "ms": the four colours of the bound material context, into registers r to
// r+3 as color, secondary_color, secondary_additive_color, additive_color; on
// a fixed-function device the material set-up of FixedFunction.h instead.
class MaterialSemantic : public BaseEffectSemantic
{
public:
    void apply(int32_t first_register, RenderParameters& parameters, const ShaderWithSemantics& binding) override;
    const low_level_logic::NamedId& name() const override;
    uint32_t register_count() const override { return 4; }
};

} // namespace kq::render_system
