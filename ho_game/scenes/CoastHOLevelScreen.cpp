/*
 * Builds the data row for the coast scene and passes it with "ho_level_coast" to
 * KQ_SCENE_SCREEN_DEFINE. A single scripted animation, "coast_chain", binds five layers and is
 * played by two ticket handlers, the net's and the bottle's. Sounds are built from chained calls,
 * and panned_first_order sets the order.
 */
#include "ho_game/scenes/SceneRowParts.h"
#include "ho_game/scenes/SceneScreens.h"

namespace kq::ho_game {

namespace {

using scene_row_parts::panned_first_order;
using scene_row_parts::sound;

SceneRow make_coast_row()
{
    SceneRow row;
    row.m_music = "coast_0.ogg";
    row.m_layout = "coast";
    // "!" layers get no input and are also excluded from items, yet the chain animation binds
    // three of them.
    row.m_input_off = {"post_effect", "$", "particle_", "@", "!"};
    SceneAnimationRow chain;
    chain.m_animation = "coast_chain";
    chain.m_screen_name = "chain";
    chain.m_bindings = {{"particle_net", "particle_net"},
                        {"svitok", "!svitok"},
                        {"bottle", "bottle -t"},
                        {"bottle_part_1", "!bottle_part_1"},
                        {"bottle_part_2", "!bottle_part_2"}};
    row.m_scripted = {chain};
    SceneHandlerRow net;
    net.m_key = "net";
    net.m_animation = "chain";
    net.m_marker = "net";
    // The net's ticket uses the chain form with marker "net", while the bottle's plays the same
    // "chain" animation to its end.
    net.m_form = SceneHandlerRow::Form::chain;
    SceneHandlerRow bottle;
    bottle.m_key = "bottle";
    bottle.m_animation = "chain";
    bottle.m_form = SceneHandlerRow::Form::to_the_end;
    row.m_ticket_handlers = {net, bottle};
    // The knight is kept out of the item pool along with the usual marked layers.
    row.m_exclude = {" -t", " -s", "$", "@", "#", "!", "knight", "post_effect", "particle_", "ticket -"};
    row.m_ambient_animation = "coast_particles";
    row.m_ambient_clones = false;
    row.m_start_delta_x = 0.0f;
    row.m_start_delta_y = 0.0f;
    row.m_opening_scroll = SceneRow::OpeningScroll::to_far_end;
    // Each sound is keyed by a layer name, or by an empty one, and its settings are chained onto
    // sound().
    row.m_sounds = {
        sound("yacht", {"src/ocean_0.ogg"}).heard(400.0f, 1500.0f).steady(),
        sound("aircraft 922", {"src/airplane_0.ogg"}).at(0.0f, 200.0f),
        sound("cannon", {"src/cannon_3.ogg", "src/cannon_4.ogg"}).at(0.0f, 100.0f).heard(600.0f, 2000.0f)
            .pauses(20.0f, 40.0f),
        sound("watch", {"src/clock_3.ogg"}).heard(600.0f, 900.0f).steady(),
        sound("raven", {"src/raven_0.ogg"}).at(0.0f, -100.0f).heard(600.0f, 900.0f),
    };
    // panned_first_order receives only the remaining steps, in the order they should follow.
    row.m_order = panned_first_order({SceneStep::scripted_animations, SceneStep::handlers, SceneStep::item_fragments,
                                      SceneStep::ambient_animation, SceneStep::start_end});
    return row;
}

} // namespace

// The coast: the net's and the bottle's tickets run one chain in two stages.
KQ_SCENE_SCREEN_DEFINE(CoastHOLevelScreen, "ho_level_coast", make_coast_row)

} // namespace kq::ho_game
