/*
 * Gives each resource type of the base game layer one NamedId, built from its name by the first
 * call and returned by reference on every later call.
 */
#include "kq/base_game/GameResourceTypes.h"

namespace kq::base_game {

// C++ runs the initialisation of a function-local static once, even when several threads make the
// first call together. Every later call returns that same object.
const low_level_logic::NamedId& rt_selection_mask_id()
{
    static const low_level_logic::NamedId id("rt_selection_mask");
    return id;
}

const low_level_logic::NamedId& rt_layered_animation_id()
{
    static const low_level_logic::NamedId id("rt_layered_animation");
    return id;
}

const low_level_logic::NamedId& rt_xml_layered_animation_id()
{
    static const low_level_logic::NamedId id("rt_xml_layered_animation");
    return id;
}

const low_level_logic::NamedId& rt_level_desc_id()
{
    static const low_level_logic::NamedId id("rt_level_desc");
    return id;
}

const low_level_logic::NamedId& rt_png_level_desc_id()
{
    static const low_level_logic::NamedId id("rt_png_level_desc");
    return id;
}

const low_level_logic::NamedId& rt_marker_id()
{
    static const low_level_logic::NamedId id("rt_marker");
    return id;
}

const low_level_logic::NamedId& rt_profile_id()
{
    static const low_level_logic::NamedId id("rt_profile");
    return id;
}

const low_level_logic::NamedId& rt_profiles_manager_id()
{
    static const low_level_logic::NamedId id("rt_profiles_manager");
    return id;
}

const low_level_logic::NamedId& rt_options_id()
{
    static const low_level_logic::NamedId id("rt_options");
    return id;
}

const low_level_logic::NamedId& rt_default_options_id()
{
    static const low_level_logic::NamedId id("rt_default_options");
    return id;
}

const low_level_logic::NamedId& rt_dictionary_source_id()
{
    static const low_level_logic::NamedId id("rt_dictionary_source");
    return id;
}

// The getters do not depend on one another, so their order here sets nothing; each type is built
// only when something first asks for it.
const low_level_logic::NamedId& rt_logo_id()
{
    static const low_level_logic::NamedId id("rt_logo");
    return id;
}

} // namespace kq::base_game
