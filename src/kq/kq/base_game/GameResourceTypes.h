#pragma once

#include "kq/low_level_logic/NamedId.h"

namespace kq::base_game {

// The resource types of the base game layer, each made on first use and kept
// for the life of the process.
const low_level_logic::NamedId& rt_selection_mask_id();
const low_level_logic::NamedId& rt_layered_animation_id();
// Names no folder: it only makes an animation save itself as XML.
const low_level_logic::NamedId& rt_xml_layered_animation_id();
const low_level_logic::NamedId& rt_level_desc_id();
const low_level_logic::NamedId& rt_png_level_desc_id();
const low_level_logic::NamedId& rt_marker_id();
const low_level_logic::NamedId& rt_profile_id();
const low_level_logic::NamedId& rt_profiles_manager_id();
const low_level_logic::NamedId& rt_options_id();
const low_level_logic::NamedId& rt_default_options_id();
const low_level_logic::NamedId& rt_dictionary_source_id();
const low_level_logic::NamedId& rt_logo_id();

} // namespace kq::base_game
