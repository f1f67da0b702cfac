/*
 * Checks that every resource type id function returns a NamedId named after its type string,
 * returns the same object on each call, and compares equal to a NamedId built from that name.
 */
#include <gtest/gtest.h>

#include <utility>

#include "kq/base_game/GameResourceTypes.h"
#include "kq/low_level_logic/NamedId.h"

TEST(GameResourceTypes, EachFunctionNamesItsType)
{
    using namespace kq::base_game;
    const std::pair<const kq::low_level_logic::NamedId& (*)(), const char*> types[] = {
        {rt_selection_mask_id, "rt_selection_mask"},
        {rt_layered_animation_id, "rt_layered_animation"},
        {rt_xml_layered_animation_id, "rt_xml_layered_animation"},
        {rt_level_desc_id, "rt_level_desc"},
        {rt_png_level_desc_id, "rt_png_level_desc"},
        {rt_marker_id, "rt_marker"},
        {rt_profile_id, "rt_profile"},
        {rt_profiles_manager_id, "rt_profiles_manager"},
        {rt_options_id, "rt_options"},
        {rt_default_options_id, "rt_default_options"},
        {rt_dictionary_source_id, "rt_dictionary_source"},
        {rt_logo_id, "rt_logo"},
    };
    for (const auto& [function, name] : types) {
        EXPECT_EQ(function().name(), name);
        // Equal addresses show that each function returns one stored object, not a new one per
        // call.
        EXPECT_EQ(&function(), &function()) << name;
        EXPECT_EQ(function(), kq::low_level_logic::NamedId(name));
    }
}
