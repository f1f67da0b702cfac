#include "kq/render_system/EffectSemanticKeys.h"

namespace kq::render_system {

namespace {
// Order matters: it fixes the named ids of the keys.
const low_level_logic::NamedId s_ms("ms");
const low_level_logic::NamedId s_sis("sis");
const low_level_logic::NamedId s_arps("arps");
const low_level_logic::NamedId s_wts("wts");
const low_level_logic::NamedId s_ivds("ivds");
const low_level_logic::NamedId s_sts("sts");
} // namespace

const low_level_logic::NamedId& material_semantic_key() { return s_ms; }
const low_level_logic::NamedId& sampler_info_semantic_key() { return s_sis; }
const low_level_logic::NamedId& advanced_render_parameters_semantic_key() { return s_arps; }
const low_level_logic::NamedId& world_transformation_semantic_key() { return s_wts; }
const low_level_logic::NamedId& inverse_viewport_dimensions_semantic_key() { return s_ivds; }
const low_level_logic::NamedId& sampler_transformation_semantic_key() { return s_sts; }

} // namespace kq::render_system
