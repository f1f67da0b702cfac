/*
 * Defines the London street level as one SceneRow and registers its screen under
 * "ho_level_london". It has no scripted animations or handlers. After the picked items, an extra
 * group gathers the layers whose names contain "paper scroll".
 */
#include "ho_game/scenes/SceneRowParts.h"
#include "ho_game/scenes/SceneScreens.h"

namespace kq::ho_game {

namespace {

using scene_row_parts::cat_sounds;
using scene_row_parts::items_without_tickets;
using scene_row_parts::panned_first_order;
using scene_row_parts::sound;

SceneRow make_london_row()
{
    SceneRow row;
    row.m_music = "london_0.ogg";
    row.m_layout = "london_x2";
    // The "particle_" layers are disabled here as well as excluded.
    row.m_input_off = {"post_effect", "$", "particle_", "@"};
    row.m_ambient_animation = "london_x2_particles";
    row.m_exclude = {" -t", " -s", "$", "@", "#", "paper scroll", "post_effect", "particle_", "ticket -"};
    row.m_opening_scroll = SceneRow::OpeningScroll::to_far_end;
    row.m_sounds = {
        sound("cat", cat_sounds).at(0.0f, -40.0f).heard(600.0f, 1000.0f),
        sound("clock", {"src/ring-bell_1.ogg"}).at(0.0f, -40.0f).heard(450.0f, 2000.0f),
        sound("crow 1", {"src/raven_0.ogg"}).at(0.0f, -40.0f).heard(600.0f, 1200.0f),
        sound("motocycle", {"src/moto_0.ogg"}).at(0.0f, -40.0f).steady(),
    };
    // add_items adds the group after picking. It leaves out "-shadow" layers and layers already in
    // a group.
    row.m_items = items_without_tickets(true, 35, {{"paper scroll", "paper scroll"}});
    row.m_order = panned_first_order();
    return row;
}

} // namespace

// The London street: the paper scrolls to find after its items.
KQ_SCENE_SCREEN_DEFINE(LondonHOLevelScreen, "ho_level_london", make_london_row)

} // namespace kq::ho_game
