#pragma once

#include "kq/graphics/NamedStateSetting.h"

namespace kq::graphics {

// One render-state setting of an effect pass.
using ShaderState = NamedStateSetting<&StateNameTable::render_states, &StateNameTable::render_state_values>;

} // namespace kq::graphics
