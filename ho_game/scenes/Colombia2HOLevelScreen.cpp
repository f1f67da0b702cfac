/*
 * Builds the river-camp row from colombia_forest_row on layout "ho_colombia", replaces its
 * excluded layers, sounds and item settings, and passes it with "ho_level_5" to
 * KQ_SCENE_SCREEN_DEFINE.
 */
#include "ho_game/scenes/SceneRowParts.h"
#include "ho_game/scenes/SceneScreens.h"

namespace kq::ho_game {

namespace {

using scene_row_parts::cat_sounds;
using scene_row_parts::colombia_forest_row;
using scene_row_parts::radio_sounds;
using scene_row_parts::sound;

SceneRow make_manuscript_row()
{
    SceneRow row = colombia_forest_row("ho_colombia");
    // Manuscripts are kept out of the main pool and come back as the extra group "manuscript" set
    // below.
    row.m_exclude = {" -t", " -s", "$", "@", "#", "!", "post_effect", "manuscript", "particle_", "ticket -"};
    row.m_sounds = {
        sound("", {"src/monkey_0.ogg"}).at(150.0f, -40.0f).depth(400.0f).heard(400.0f, 1000.0f),
        sound("motocycle", {"src/moto_0.ogg"}).at(0.0f, -40.0f).steady(),
        sound("cat 1", cat_sounds).at(0.0f, 40.0f).heard(450.0f, 1000.0f),
        sound("radio set", radio_sounds).heard(500.0f, 900.0f),
        sound("crocodile", {"src/crocodile_0.ogg"}).at(0.0f, -40.0f).heard(600.0f, 1000.0f),
        sound("", {"src/ocean_0.ogg"}).at(1100.0f, 0.0f).heard(400.0f, 1500.0f).steady(),
    };
    row.m_items.m_has_freeplay = true;
    row.m_items.m_freeplay_count = 40;
    // Tickets stay shown in free play and none are created, unlike the coast and fire rows.
    row.m_items.m_freeplay_hides_tickets = false;
    row.m_items.m_story_count = 35;
    row.m_items.m_extra_groups = {{"manuscript", "manuscript"}};
    row.m_items.m_create_tickets = false;
    return row;
}

} // namespace

// The river camp: after the first list the story asks for the manuscripts.
KQ_SCENE_SCREEN_DEFINE(Colombia2HOLevelScreen, "ho_level_5", make_manuscript_row)

} // namespace kq::ho_game
