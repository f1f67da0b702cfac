/*
 * Checks each ScenarioDescription constructor against a table: every case pairs a built
 * description with its seven expected strings and continue flag, and the loop copy-assigns it into
 * a default object before comparing field by field.
 */
#include <gtest/gtest.h>

#include <string>

#include "ho_game/ScenarioDescription.h"

using kq::ho_game::ScenarioDescription;

namespace {

struct Expected
{
    const char* name;
    ScenarioDescription description;
    // Expected strings in comparison order: layout, animation, second layout, second animation,
    // music after, cutscene music, journal key; the one-layout constructors leave the second pair
    // empty.
    const char* fields[7];
    bool has_continue_button;
};

} // namespace

// Each constructor's fields, read from a copy as the game screen's maps keep them.
TEST(ScenarioDescription, ConstructorsFillTheirFields)
{
    const Expected cases[] = {
        {"default", ScenarioDescription(), {"", "", "", "", "", "", ""}, false},
        {"one layout, continue",
         ScenarioDescription("intro_a", "intro_a_anim", true, "town.ogg", "intro.ogg", "journal_1"),
         {"intro_a", "intro_a_anim", "", "", "town.ogg", "intro.ogg", "journal_1"},
         true},
        {"one layout, ends by itself",
         ScenarioDescription("intro_b", "intro_b_anim", false, "", "intro.ogg", ""),
         {"intro_b", "intro_b_anim", "", "", "", "intro.ogg", ""},
         false},
        {"two layouts",
         ScenarioDescription("end_a", "end_a_anim", "end_b", "end_b_anim", "town.ogg", "end.ogg", "journal_2"),
         {"end_a", "end_a_anim", "end_b", "end_b_anim", "town.ogg", "end.ogg", "journal_2"},
         true},
    };
    for (const Expected& c : cases) {
        SCOPED_TRACE(c.name);
        ScenarioDescription copy;
        // Assigning over a default object, rather than reading the case directly, means any field
        // the copy drops shows up as its empty default.
        copy = c.description;
        EXPECT_EQ(copy.m_layout, c.fields[0]);
        EXPECT_EQ(copy.m_animation, c.fields[1]);
        EXPECT_EQ(copy.m_second_layout, c.fields[2]);
        EXPECT_EQ(copy.m_second_animation, c.fields[3]);
        EXPECT_EQ(copy.m_music_after, c.fields[4]);
        EXPECT_EQ(copy.m_cutscene_music, c.fields[5]);
        EXPECT_EQ(copy.m_journal_key, c.fields[6]);
        EXPECT_EQ(copy.m_has_continue_button, c.has_continue_button);
    }
}
