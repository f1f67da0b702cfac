#pragma once

#include "kq/graphics/NamedStateSetting.h"

namespace kq::graphics {

// One sampler setting of an effect pass.
using SamplerState = NamedStateSetting<&StateNameTable::sampler_states, &StateNameTable::sampler_state_values>;

} // namespace kq::graphics
