/*
 * Builds the data row for the night-castle scene on layout "level_13" and passes it with
 * "ho_level_13" to KQ_SCENE_SCREEN_DEFINE. The row holds the music, the layers cut off from input
 * and from the item pool, four scripted animations, the ticket handlers that play them, sounds,
 * item counts and the build order.
 */
#include "ho_game/scenes/SceneRowParts.h"
#include "ho_game/scenes/SceneScreens.h"

namespace kq::ho_game {

namespace {

using scene_row_parts::castle_sounds;
using scene_row_parts::handler;
using scene_row_parts::scripted;

SceneRow make_castle1_row()
{
    SceneRow row;
    row.m_music = "castle_night_0.ogg";
    row.m_layout = "level_13";
    // "particle_" layers stay clickable here.
    row.m_input_off = {"post_effect", "$", "@"};
    // The "number" layers are kept out of the main pool here but come back as the extra item group
    // "numbers" further down.
    row.m_exclude = {" -t", " -s", "$", "@", "#", "number", "post_effect", "particle_", "key", "ticket -"};
    SceneAnimationRow lighter0 = scripted("level13_chain2", "lighter0", {});
    // Binding every layer lets each lighting animation reach all layers rather than only named
    // pairs.
    lighter0.m_bind_every_layer = true;
    lighter0.m_start_delay = 1.0f;
    SceneAnimationRow lighter1 = scripted("level13_chain3", "lighter1", {});
    lighter1.m_bind_every_layer = true;
    row.m_scripted = {
        scripted("level13_chain1", "chain", {{"golden chain", "golden chain -t"}}),
        lighter0,
        lighter1,
        scripted("level13_chain4", "shield", {{"golden shield", "golden shield -t"}, {"push", "$PUSH  RIGHT"}}),
    };
    row.m_ambient_animation = "level13_particles";
    row.m_opening_scroll = SceneRow::OpeningScroll::to_far_end;
    // The chain lights the first lamps a second after it moves.
    SceneHandlerRow chain = handler("golden chain", "chain", "", SceneHandlerRow::Form::to_the_end);
    chain.m_also = {"lighter0"};
    // The flashlight takes its lamp from the first lighting for good.
    SceneHandlerRow flashlight = handler("flashlight", "lighter1", "", SceneHandlerRow::Form::to_the_end);
    flashlight.m_unbind = {{"lighter0", "particle_light_off_second"}};
    // There are three ticket handlers, chain, shield and flashlight, and each plays its animation
    // to the end.
    row.m_ticket_handlers = {chain, handler("golden shield", "shield", "", SceneHandlerRow::Form::to_the_end),
                             flashlight};
    row.m_sounds = castle_sounds();
    row.m_items.m_has_freeplay = true;
    // Free play asks for 40 items and hides the tickets, while the story asks for 35.
    row.m_items.m_freeplay_count = 40;
    row.m_items.m_freeplay_hides_tickets = true;
    row.m_items.m_story_count = 35;
    row.m_items.m_extra_groups = {{"numbers", "number"}};
    row.m_items.m_create_tickets = true;
    // The steps are listed in run order. Here the scripted and ambient animations are set up
    // before the plane is positioned and panned, and opening_scroll comes last.
    row.m_order = {SceneStep::music,          SceneStep::base_build,        SceneStep::plane,
                   SceneStep::layout,         SceneStep::plane_size,        SceneStep::input_off,
                   SceneStep::item_fragments, SceneStep::scripted_animations, SceneStep::ambient_animation,
                   SceneStep::plane_position, SceneStep::panning,           SceneStep::start_end,
                   SceneStep::handlers,       SceneStep::sound_sources,     SceneStep::items,
                   SceneStep::opening_scroll};
    return row;
}

} // namespace

// The castle at night: its numbers after the items, then the tickets that light it in stages.
KQ_SCENE_SCREEN_DEFINE(Castle1HOLevelScreen, "ho_level_13", make_castle1_row)

} // namespace kq::ho_game
