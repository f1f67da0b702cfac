/*
 * Builds the sea floor's row and defines UnderwaterHOLevelScreen on it with the level key
 * "ho_level_underwater". One scripted animation, "chain", binds its own names to scene layers.
 * Four ticket handlers drive that animation, three of them by one of those bound names. There is
 * no free play, and the saved state hides found tickets. The step order builds animations and
 * handlers before item fragments and the plane's position.
 */
#include "ho_game/scenes/SceneRowParts.h"
#include "ho_game/scenes/SceneScreens.h"

namespace kq::ho_game {

namespace {

using scene_row_parts::common_exclude;
using scene_row_parts::common_input_off;
using scene_row_parts::handler;
using scene_row_parts::sound;
using scene_row_parts::walkie_talkie_sounds;

SceneRow make_underwater_row()
{
    SceneRow row;
    row.m_music = "underwater_0.ogg";
    row.m_layout = "level_underwater";
    row.m_input_off = common_input_off;
    row.m_ambient_animation = "level_underwater";
    // The ambient animation is marked to use clones, a flag the other rows here leave unset.
    row.m_ambient_clones = true;
    SceneAnimationRow chain;
    chain.m_animation = "level_underwater_chain";
    chain.m_screen_name = "chain";
    // Each pair binds an animation name to a layer, for example "rope_0" to "$rope layer -c". The
    // handlers below refer to those first names.
    chain.m_bindings = {{"chest", "chest -t"}, {"rope_1", "$rope layer 1"}, {"rope_0", "$rope layer -c"},
                        {"hook", "$hook layer"}};
    row.m_scripted = {chain};
    // "walkie", "hook" and "rope" each move the chain by one bound name ("rope_0", "hook",
    // "rope_1"). "chest" has no bound name and plays the chain to its end.
    row.m_ticket_handlers = {
        handler("walkie", "chain", "rope_0", SceneHandlerRow::Form::chain),
        handler("hook", "chain", "hook", SceneHandlerRow::Form::chain),
        handler("rope", "chain", "rope_1", SceneHandlerRow::Form::chain),
        handler("chest", "chain", "", SceneHandlerRow::Form::to_the_end),
    };
    row.m_exclude = common_exclude;
    row.m_opening_scroll = SceneRow::OpeningScroll::to_far_end;
    row.m_sounds = {
        sound("walkie-talkie -t", walkie_talkie_sounds).at(0.0f, -400.0f).heard(500.0f, 1200.0f),
        sound("", {"src/underwater_0.ogg"}).at(320.0f, -40.0f).heard(600.0f, 1200.0f),
        sound("", {"src/underwater_2.ogg"}).at(810.0f, 40.0f).heard(600.0f, 1200.0f),
        sound("", {"src/underwater_3.ogg"}).at(680.0f, -40.0f).heard(600.0f, 1200.0f),
        sound("clock 1", {"src/clock_2.ogg"}).at(0.0f, 100.0f).heard(400.0f, 900.0f).steady(),
    };
    // No free play, and the saved state hides tickets already found.
    row.m_items.m_has_freeplay = false;
    row.m_items.m_state_hides_tickets = true;
    row.m_items.m_story_count = 35;
    row.m_items.m_create_tickets = true;
    // handlers directly follow scripted_animations and precede item_fragments, plane_position and
    // panning. In the other rows handlers come after start_end.
    row.m_order = {SceneStep::music,          SceneStep::base_build,        SceneStep::plane,
                   SceneStep::layout,         SceneStep::plane_size,        SceneStep::input_off,
                   SceneStep::ambient_animation, SceneStep::scripted_animations, SceneStep::handlers,
                   SceneStep::item_fragments, SceneStep::plane_position,    SceneStep::panning,
                   SceneStep::start_end,      SceneStep::opening_scroll,    SceneStep::sound_sources,
                   SceneStep::items};
    return row;
}

} // namespace

// The sea floor, taller than the view: its tickets raise the chest stage by stage.
KQ_SCENE_SCREEN_DEFINE(UnderwaterHOLevelScreen, "ho_level_underwater", make_underwater_row)

} // namespace kq::ho_game
