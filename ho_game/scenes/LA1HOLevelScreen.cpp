#include "ho_game/scenes/SceneRowParts.h"
#include "ho_game/scenes/SceneScreens.h"

namespace kq::ho_game {

namespace {

using scene_row_parts::inserted;
using scene_row_parts::items_without_tickets;
using scene_row_parts::panned_first_order;
using scene_row_parts::sound;

SceneRow make_la1_row()
{
    SceneRow row;
    row.m_music = "room_0.ogg";
    row.m_layout = "la_1";
    // The sparkles keep their input (a click on one is a miss), never an item.
    row.m_input_off = {"post_effect", "$", "@"};
    row.m_ambient_animation = "la_1";
    row.m_exclude = {" -t",       " -s",        "$",           "@",         "#",
                     "brush",     "paper_round", "post_effect", "particle_", "ticket -"};
    SceneAnimationRow collage;
    collage.m_animation = "add2";
    collage.m_screen_name = "collage";
    collage.m_bind_every_layer = true;
    row.m_scripted = {collage};
    row.m_opening_scroll = SceneRow::OpeningScroll::to_far_end;
    // The round paper comes out from under the others, in front of them and
    // of their clicks, also when a saved collage is posed.
    SceneHandlerRow slide;
    slide.m_key = "default";
    slide.m_animation = "collage";
    slide.m_form = SceneHandlerRow::Form::to_the_end;
    slide.m_bring_to_front = "paper_round";
    row.m_group_handlers = {slide};
    row.m_sounds = {
        sound("typewriter", {"src/type-machine_0.ogg", "src/type-machine_1.ogg", "src/type-machine_2.ogg"})
            .at(0.0f, -100.0f).heard(500.0f, 1500.0f),
        sound("clock 1", {"src/clock_2.ogg"}).at(0.0f, 100.0f).heard(500.0f, 1200.0f).steady(),
        sound("telephone", {"src/old_phone_ring_0.ogg"}).at(0.0f, -100.0f).heard(350.0f, 1500.0f),
        // A "$" host is never an item: the fan never stops.
        sound("$Layer 69", {"src/fan_0.ogg"}).heard(500.0f, 1500.0f).steady(),
    };
    row.m_items = items_without_tickets(true, 35, {{"collage", "paper_round"}});
    row.m_order = inserted(panned_first_order(), SceneStep::items, {SceneStep::group_handlers});
    return row;
}

} // namespace

// The writer's room in LA: after its items the round paper slides out on top of the table and its scraps are the
// last finds.
KQ_SCENE_SCREEN_DEFINE(LA1HOLevelScreen, "la_1_ho_level", make_la1_row)

} // namespace kq::ho_game
