#include "ho_game/scenes/SceneRowParts.h"
#include "ho_game/scenes/SceneScreens.h"

namespace kq::ho_game {

namespace {

using scene_row_parts::castle_sounds;
using scene_row_parts::handler;
using scene_row_parts::scripted;

SceneRow make_castle2_row()
{
    SceneRow row;
    row.m_music = "castle_night_0.ogg";
    row.m_layout = "level_14";
    row.m_input_off = {"post_effect", "$", "@"};
    // Every sword and every axe, nothing else.
    row.m_include = {"sword", "axe"};
    SceneAnimationRow collage = scripted("add1_new", "collage", {});
    collage.m_bind_every_layer = true;
    row.m_scripted = {collage};
    row.m_opening_scroll = SceneRow::OpeningScroll::to_far_end;
    // The collage comes together in front of the layers around it, also
    // when a saved one is posed.
    SceneHandlerRow assemble = handler("default", "collage", "", SceneHandlerRow::Form::to_the_end);
    assemble.m_bring_to_front = "collage";
    row.m_group_handlers = {assemble};
    row.m_sounds = castle_sounds();
    row.m_items.m_has_freeplay = true;
    row.m_items.m_freeplay_count = -1;
    row.m_items.m_freeplay_hides_tickets = false;
    row.m_items.m_story_count = -1;
    row.m_items.m_extra_groups = {{"collage", "collage"}};
    row.m_items.m_create_tickets = false;
    row.m_order = {SceneStep::music,          SceneStep::base_build,        SceneStep::plane,
                   SceneStep::layout,         SceneStep::plane_size,        SceneStep::input_off,
                   SceneStep::item_fragments, SceneStep::plane_position,    SceneStep::panning,
                   SceneStep::start_end,      SceneStep::sound_sources,     SceneStep::scripted_animations,
                   SceneStep::ambient_animation, SceneStep::handlers,       SceneStep::group_handlers,
                   SceneStep::items,          SceneStep::opening_scroll};
    return row;
}

} // namespace

// The castle's armoury: every sword and axe, then the collage they open.
KQ_SCENE_SCREEN_DEFINE(Castle2HOLevelScreen, "ho_level_14", make_castle2_row)

} // namespace kq::ho_game
