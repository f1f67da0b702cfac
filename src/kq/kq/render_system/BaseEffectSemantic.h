#pragma once

#include <cstdint>
#include <memory>

#include <boost/serialization/tracking.hpp>

#include "kq/low_level_logic/NamedId.h"

namespace kq::render_system {

class RenderParameters;
class ShaderWithSemantics;

// One kind of per-draw data a pass hands to its shader: constant registers
// on a programmable device, device state on a fixed-function one. Each
// semantic exists once, in the semantic registry (EffectSemanticRegistry),
// and every binding of it shares that instance.
class BaseEffectSemantic
{
public:
    virtual ~BaseEffectSemantic();

    // Writes the data from `first_register` on into the binding's shader, or
    // sets the state of its device.
    virtual void apply(int32_t first_register, RenderParameters& parameters, const ShaderWithSemantics& binding) = 0;
    // The same instance: semantics are shared, not copied.
    virtual std::shared_ptr<BaseEffectSemantic> clone(const std::shared_ptr<BaseEffectSemantic>& self) const;
    // The registry name.
    virtual const low_level_logic::NamedId& name() const = 0;
    // How many registers from the first one `apply` writes on a shader
    // device; the effect loader checks bindings against the shader with it.
    virtual uint32_t register_count() const = 0;

private:
    friend class boost::serialization::access;

    // A semantic's archive form carries no values.
    template <class Archive>
    void serialize(Archive& /*archive*/, const unsigned int /*version*/)
    {
    }
};

} // namespace kq::render_system

// The one shared instance is read and written once per binding.
BOOST_CLASS_TRACKING(kq::render_system::BaseEffectSemantic, boost::serialization::track_never)
