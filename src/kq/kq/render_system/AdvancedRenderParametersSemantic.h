/*
 * Declares a semantic that takes zero registers and writes nothing, named by its registry key.
 */
#pragma once

#include "kq/render_system/BaseEffectSemantic.h"

namespace kq::render_system {

// "arps": writes nothing.
class AdvancedRenderParametersSemantic : public BaseEffectSemantic
{
public:
    void apply(int32_t first_register, RenderParameters& parameters, const ShaderWithSemantics& binding) override;
    const low_level_logic::NamedId& name() const override;
    // A binding of it spans none of the shader's registers.
    uint32_t register_count() const override { return 0; }
};

} // namespace kq::render_system
