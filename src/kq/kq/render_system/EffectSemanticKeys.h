#pragma once

#include "kq/low_level_logic/NamedId.h"

namespace kq::render_system {

// The registry names of the effect semantics. The semantics are registered
// during static initialisation, before any other name is made, so the keys
// hold the named ids 1 to 6.
const low_level_logic::NamedId& material_semantic_key();                    // "ms"
const low_level_logic::NamedId& sampler_info_semantic_key();                // "sis"
const low_level_logic::NamedId& advanced_render_parameters_semantic_key();  // "arps"
const low_level_logic::NamedId& world_transformation_semantic_key();        // "wts"
const low_level_logic::NamedId& inverse_viewport_dimensions_semantic_key(); // "ivds"
const low_level_logic::NamedId& sampler_transformation_semantic_key();      // "sts"

} // namespace kq::render_system
