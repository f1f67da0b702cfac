/*
 * Builds the yacht's row and defines YachtHOLevelScreen on it with the level key "yacht_ho_level".
 * The sounds are chained from the shared sound helper, and the step order comes whole from
 * panned_first_order() in scene_row_parts.
 */
#include "ho_game/scenes/SceneRowParts.h"
#include "ho_game/scenes/SceneScreens.h"

namespace kq::ho_game {

namespace {

using scene_row_parts::cat_sounds;
using scene_row_parts::common_input_off;
using scene_row_parts::panned_first_order;
using scene_row_parts::radio_sounds;
using scene_row_parts::sound;
using scene_row_parts::walkie_talkie_sounds;

SceneRow make_yacht_row()
{
    SceneRow row;
    row.m_music = "yacht_0.ogg";
    row.m_layout = "yacht";
    row.m_input_off = common_input_off;
    row.m_ambient_animation = "yacht_particles";
    // "number" layers are excluded from the ordinary items. They return as the extra "number"
    // group.
    row.m_exclude = {" -t", " -s", "$", "@", "#", "number", "post_effect", "particle_", "ticket -"};
    row.m_opening_scroll = SceneRow::OpeningScroll::to_far_end;
    row.m_sounds = {
        sound("cat 5687", cat_sounds).at(0.0f, -40.0f).heard(500.0f, 1200.0f),
        // No host: a place in the plane that no find silences.
        sound("", radio_sounds).at(670.0f, 0.0f).heard(300.0f, 1500.0f),
        sound("transmitter", walkie_talkie_sounds).heard(500.0f, 1200.0f),
        sound("clock 2", {"src/clock_1.ogg"}).heard(500.0f, 1200.0f).steady(),
    };
    // No free play, and the saved state hides tickets already found. The 35 story items are
    // followed by the "number" group.
    row.m_items.m_has_freeplay = false;
    row.m_items.m_state_hides_tickets = true;
    row.m_items.m_story_count = 35;
    row.m_items.m_extra_groups = {{"number", "number"}};
    row.m_items.m_create_tickets = true;
    row.m_order = panned_first_order();
    return row;
}

} // namespace

// The yacht: the numbers to find after the items, then the tickets.
KQ_SCENE_SCREEN_DEFINE(YachtHOLevelScreen, "yacht_ho_level", make_yacht_row)

} // namespace kq::ho_game
