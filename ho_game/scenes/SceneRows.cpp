/*
 * Builds the configuration row for each hidden-object scene and hands it out by screen name. Each
 * make_*_row fills a SceneRow from scratch: music and layout, layer-name filters for input and
 * exclusion, scripted animations with layer bindings, ticket handlers that run those animations to
 * a marker or to the end, positional sound sources, the item policy, and m_order, the sequence of
 * build steps. Each public accessor keeps its row in a function-local static, so a row is built on
 * its first request and the same object is returned afterwards. scene_rows() collects those
 * accessors under screen class names, so the first call builds every row it lists.
 */
#include "ho_game/scenes/SceneRows.h"

#include "ho_game/scenes/SceneRowParts.h"

namespace kq::ho_game {

namespace {

using scene_row_parts::radio_sounds;
using scene_row_parts::sound;

// In every row in this file, chain-form handlers name a marker, while to_the_end handlers pass an
// empty one.
SceneHandlerRow handler(const std::string& key, const std::string& animation, const std::string& marker,
                        SceneHandlerRow::Form form)
{
    SceneHandlerRow row;
    row.m_key = key;
    row.m_animation = animation;
    row.m_marker = marker;
    row.m_form = form;
    return row;
}

// File-local copies of the filter and sound lists. common_input_off is used by the garage,
// underwater and yacht rows; common_exclude by the garage and underwater rows;
// walkie_talkie_sounds by the underwater and yacht rows.
const std::vector<std::string> common_input_off = {"post_effect", "particle_", "$", "@"};
const std::vector<std::string> common_exclude = {" -t", " -s", "$", "@", "#", "post_effect", "particle_", "ticket -"};
const std::vector<std::string> walkie_talkie_sounds = {"src/walkie-talkie_0.ogg", "src/walkie-talkie_1.ogg",
                                                       "src/walkie-talkie_2.ogg", "src/walkie-talkie_3.ogg",
                                                       "src/walkie-talkie_4.ogg"};

// This is the only row that sets m_offer_help and queues its help topics as deferred, and it
// creates tickets alongside a "piece of ticket" group.
SceneRow make_terminal_row()
{
    SceneRow row;
    row.m_music = "terminal_0.ogg";
    row.m_layout = "level_0";
    // "particle" without the underscore: every particle layer is off.
    row.m_input_off = {"post_effect", "particle", "$", "@"};
    row.m_ambient_animation = "level_0_particles";
    // Extends the common exclude list with "piece of ticket" after "#", and adds "fan" and "brush"
    // at the end.
    row.m_exclude = {" -t",        " -s",        "$",         "@",        "#",    "piece of ticket",
                     "post_effect", "particle_", "ticket -", "fan",      "brush"};
    row.m_opening_scroll = SceneRow::OpeningScroll::to_far_end;
    row.m_sounds = {
        sound("walkie-talkie 2",
              {"src/walkie-talkie_0.ogg", "src/walkie-talkie_1.ogg", "src/walkie-talkie_2.ogg",
               "src/walkie-talkie_3.ogg", "src/walkie-talkie_4.ogg"},
              0.0f, 0.0f, 600.0f, 500.0f, 1000.0f, 10.0f, 30.0f),
        sound("", {"src/phone_ring_0.ogg", "src/phone_ring_1.ogg"}, 540.0f, -100.0f, 600.0f, 450.0f, 1500.0f, 20.0f,
              50.0f),
        sound("", {"src/phone_ring_2.ogg", "src/phone_ring_3.ogg"}, 1200.0f, -100.0f, 600.0f, 450.0f, 1500.0f, 10.0f,
              30.0f),
        sound("airplane", {"src/airplane_0.ogg"}, 0.0f, -40.0f, 400.0f, 200.0f, 4000.0f, 10.0f, 30.0f),
        sound("clock 2", {"src/clock_1.ogg"}, 0.0f, 0.0f, 600.0f, 600.0f, 1200.0f, 0.0f, 0.0f),
    };
    // Free play picks 40 and hides tickets, while the story uses 35. The extra group pairs
    // "ticket" with the "piece of ticket" layers, which are also in this row's exclude list.
    row.m_items.m_has_freeplay = true;
    row.m_items.m_freeplay_count = 40;
    row.m_items.m_freeplay_hides_tickets = true;
    row.m_items.m_story_count = 35;
    row.m_items.m_extra_groups = {{"ticket", "piece of ticket"}};
    row.m_items.m_create_tickets = true;
    row.m_items.m_offer_help = true;
    row.m_help_topics = {"scrolling", "visibility"};
    // Deferred, unlike the garage row's running queue.
    row.m_help_queue = SceneRow::HelpQueue::deferred;
    // Same as panned_first_order() except that handlers move from before the opening scroll to
    // after the sound sources. This row sets no scripted animations or handlers, but it still
    // lists both steps.
    row.m_order = {SceneStep::music,          SceneStep::base_build,        SceneStep::plane,
                   SceneStep::layout,         SceneStep::plane_size,        SceneStep::input_off,
                   SceneStep::plane_position, SceneStep::panning,           SceneStep::item_fragments,
                   SceneStep::ambient_animation, SceneStep::scripted_animations, SceneStep::start_end,
                   SceneStep::opening_scroll, SceneStep::sound_sources,     SceneStep::handlers,
                   SceneStep::items};
    return row;
}

// Three scripted animations, three ticket handlers and six sound sources. The weight handler and
// the statue animation form a chain: see the weight handler below.
SceneRow make_garage_row()
{
    SceneRow row;
    row.m_music = "garage_0.ogg";
    row.m_layout = "ho_level_1";
    row.m_input_off = common_input_off;
    row.m_ambient_animation = "level_1_particles";
    row.m_exclude = common_exclude;
    SceneAnimationRow plug;
    plug.m_animation = "shteker_ticket";
    plug.m_screen_name = "plug";
    plug.m_bindings = {{"control", "plug -t -c"}};
    SceneAnimationRow statue;
    statue.m_animation = "knight_particles";
    statue.m_screen_name = "statue";
    statue.m_bind_every_layer = true;
    // When the statue animation finishes, it reveals the ticket on the "particle_statue" layer.
    statue.m_then = {{SceneThen::Kind::reveal_ticket, "particle_statue"}};
    SceneAnimationRow chain;
    chain.m_animation = "chain_ticket";
    chain.m_screen_name = "chain";
    chain.m_bindings = {{"chain", "$chain -c"}, {"girya", "weight -t"}};
    // The statue animation is listed here so that the weight handler can play it by its screen
    // name.
    row.m_scripted = {plug, statue, chain};
    // The view opens at the right end and glides back to the left.
    row.m_start_delta_x = -10000.0f;
    // Both offsets are set; the y offset takes the same -10000 as x.
    row.m_start_delta_y = -10000.0f;
    row.m_opening_scroll = SceneRow::OpeningScroll::to_origin;
    // Runs the "chain" animation up to its "chain" marker and plays switcher.wav.
    SceneHandlerRow switcher = handler("switcher", "chain", "chain", SceneHandlerRow::Form::chain);
    switcher.m_sound = "switcher.wav";
    // Runs the chain to its end and then plays the "statue" animation, which in turn reveals the
    // statue ticket.
    SceneHandlerRow weight = handler("weight", "chain", "", SceneHandlerRow::Form::to_the_end);
    weight.m_then = {{SceneThen::Kind::play, "statue"}};
    row.m_ticket_handlers = {handler("plug", "plug", "", SceneHandlerRow::Form::to_the_end), weight, switcher};
    row.m_sounds = {
        sound("radio set", radio_sounds, 0.0f, -40.0f, 600.0f, 450.0f, 1000.0f, 10.0f, 30.0f),
        sound("", {"src/garage_door_1.ogg", "src/garage_door_2.ogg", "src/metal-door-close_0.ogg"}, 700.0f, 40.0f,
              600.0f, 500.0f, 1500.0f, 20.0f, 40.0f),
        sound("watch", {"src/clock_3.ogg"}, 0.0f, 0.0f, 600.0f, 500.0f, 1200.0f, 0.0f, 0.0f),
        sound("clock 8", {"src/clock_1.ogg"}, 0.0f, 0.0f, 600.0f, 500.0f, 1200.0f, 0.0f, 0.0f),
        sound("telephone 2", {"src/old_phone_ring_0.ogg"}, 0.0f, -100.0f, 600.0f, 500.0f, 1000.0f, 10.0f, 30.0f),
        sound("telephone 1", {"src/old_phone_ring_1.ogg"}, 0.0f, -100.0f, 600.0f, 500.0f, 1000.0f, 10.0f, 30.0f),
    };
    // Like the terminal row, except there is no extra group and help is offered at tickets, under
    // the "tickets" topic, in a running queue.
    row.m_items.m_has_freeplay = true;
    row.m_items.m_freeplay_count = 40;
    row.m_items.m_freeplay_hides_tickets = true;
    row.m_items.m_story_count = 35;
    row.m_items.m_create_tickets = true;
    row.m_items.m_offer_help_at_tickets = true;
    row.m_help_topics = {"tickets"};
    row.m_help_queue = SceneRow::HelpQueue::running;
    // The same sequence as scene_row_parts::fragments_first_order().
    row.m_order = {SceneStep::music,          SceneStep::base_build, SceneStep::plane,
                   SceneStep::layout,         SceneStep::plane_size, SceneStep::input_off,
                   SceneStep::ambient_animation, SceneStep::item_fragments, SceneStep::scripted_animations,
                   SceneStep::plane_position, SceneStep::panning,    SceneStep::start_end,
                   SceneStep::handlers,       SceneStep::opening_scroll, SceneStep::sound_sources,
                   SceneStep::items};
    return row;
}

// A single chain animation carries the whole puzzle. Three tickets each advance it to their own
// marker, and the chest runs it to the end.
SceneRow make_underwater_row()
{
    SceneRow row;
    row.m_music = "underwater_0.ogg";
    row.m_layout = "level_underwater";
    row.m_input_off = common_input_off;
    row.m_ambient_animation = "level_underwater";
    row.m_ambient_clones = true;
    SceneAnimationRow chain;
    chain.m_animation = "level_underwater_chain";
    chain.m_screen_name = "chain";
    // Each pair binds an animation name to a layer filter: the chest binds to its ticket layer,
    // and the rope and hook bind to "$" layers, which the common filters keep clickable-off and
    // excluded.
    chain.m_bindings = {{"chest", "chest -t"}, {"rope_1", "$rope layer 1"}, {"rope_0", "$rope layer -c"},
                        {"hook", "$hook layer"}};
    row.m_scripted = {chain};
    // The "walkie" key runs the chain to "rope_0", "rope" runs it to "rope_1", and "hook" runs it
    // to "hook".
    row.m_ticket_handlers = {
        handler("walkie", "chain", "rope_0", SceneHandlerRow::Form::chain),
        handler("hook", "chain", "hook", SceneHandlerRow::Form::chain),
        handler("rope", "chain", "rope_1", SceneHandlerRow::Form::chain),
        handler("chest", "chain", "", SceneHandlerRow::Form::to_the_end),
    };
    row.m_exclude = common_exclude;
    row.m_opening_scroll = SceneRow::OpeningScroll::to_far_end;
    row.m_sounds = {
        sound("walkie-talkie -t", walkie_talkie_sounds, 0.0f, -400.0f, 600.0f, 500.0f, 1200.0f, 10.0f, 30.0f),
        sound("", {"src/underwater_0.ogg"}, 320.0f, -40.0f, 600.0f, 600.0f, 1200.0f, 10.0f, 30.0f),
        sound("", {"src/underwater_2.ogg"}, 810.0f, 40.0f, 600.0f, 600.0f, 1200.0f, 10.0f, 30.0f),
        sound("", {"src/underwater_3.ogg"}, 680.0f, -40.0f, 600.0f, 600.0f, 1200.0f, 10.0f, 30.0f),
        sound("clock 1", {"src/clock_2.ogg"}, 0.0f, 100.0f, 600.0f, 400.0f, 900.0f, 0.0f, 0.0f),
    };
    // No free play; here the state, not free play, hides the tickets.
    row.m_items.m_has_freeplay = false;
    row.m_items.m_state_hides_tickets = true;
    row.m_items.m_story_count = 35;
    row.m_items.m_create_tickets = true;
    // The only order here that builds the scripted animations and handlers before the item
    // fragments and before the plane is positioned and panned.
    row.m_order = {SceneStep::music,          SceneStep::base_build,        SceneStep::plane,
                   SceneStep::layout,         SceneStep::plane_size,        SceneStep::input_off,
                   SceneStep::ambient_animation, SceneStep::scripted_animations, SceneStep::handlers,
                   SceneStep::item_fragments, SceneStep::plane_position,    SceneStep::panning,
                   SceneStep::start_end,      SceneStep::opening_scroll,    SceneStep::sound_sources,
                   SceneStep::items};
    return row;
}

// Excludes "number" layers from the usual list and puts them in their own "number" group instead.
SceneRow make_yacht_row()
{
    SceneRow row;
    row.m_music = "yacht_0.ogg";
    row.m_layout = "yacht";
    row.m_input_off = common_input_off;
    row.m_ambient_animation = "yacht_particles";
    row.m_exclude = {" -t", " -s", "$", "@", "#", "number", "post_effect", "particle_", "ticket -"};
    row.m_opening_scroll = SceneRow::OpeningScroll::to_far_end;
    // Three hosted sources and one free radio at x 670. The cat and transmitter sources reuse the
    // cat and walkie-talkie file sets.
    row.m_sounds = {
        sound("cat 5687", {"src/cat_0.ogg", "src/cat_1.ogg", "src/cat_2.ogg"}, 0.0f, -40.0f, 600.0f, 500.0f, 1200.0f,
              10.0f, 30.0f),
        // No host: a place in the plane that no find silences.
        sound("", radio_sounds, 670.0f, 0.0f, 600.0f, 300.0f, 1500.0f, 10.0f, 30.0f),
        sound("transmitter", walkie_talkie_sounds, 0.0f, 0.0f, 600.0f, 500.0f, 1200.0f, 10.0f, 30.0f),
        sound("clock 2", {"src/clock_1.ogg"}, 0.0f, 0.0f, 600.0f, 500.0f, 1200.0f, 0.0f, 0.0f),
    };
    // Like the underwater row, but with the extra "number" group.
    row.m_items.m_has_freeplay = false;
    row.m_items.m_state_hides_tickets = true;
    row.m_items.m_story_count = 35;
    row.m_items.m_extra_groups = {{"number", "number"}};
    row.m_items.m_create_tickets = true;
    // The same sequence as scene_row_parts::panned_first_order().
    row.m_order = {SceneStep::music,          SceneStep::base_build,     SceneStep::plane,
                   SceneStep::layout,         SceneStep::plane_size,     SceneStep::input_off,
                   SceneStep::plane_position, SceneStep::panning,        SceneStep::item_fragments,
                   SceneStep::ambient_animation, SceneStep::scripted_animations, SceneStep::start_end,
                   SceneStep::handlers,       SceneStep::opening_scroll, SceneStep::sound_sources,
                   SceneStep::items};
    return row;
}

// Fills only the animation, screen name and bindings; the castle rows set m_bind_every_layer or a
// start delay on the returned copy.
SceneAnimationRow scripted(const std::string& animation, const std::string& screen_name,
                           std::vector<std::pair<std::string, std::string>> bindings)
{
    SceneAnimationRow row;
    row.m_animation = animation;
    row.m_screen_name = screen_name;
    row.m_bindings = std::move(bindings);
    return row;
}

// The castle's fire, telephone, bell, radio and the noises behind its doors.
std::vector<SceneSoundRow> castle_sounds()
{
    // Each call returns a new vector, so both castle rows receive their own list. Two sources have
    // no host and fixed positions, and two share the host "telephone".
    return {
        sound("", {"src/fireplace_0.ogg"}, 145.0f, 0.0f, 400.0f, 800.0f, 1500.0f, 0.0f, 0.0f),
        sound("telephone", {"src/phone_dial_0.ogg"}, 0.0f, 0.0f, 600.0f, 600.0f, 1500.0f, 10.0f, 30.0f),
        sound("ring-bell", {"src/ring-bell_0.ogg"}, 0.0f, 0.0f, 600.0f, 600.0f, 1500.0f, 10.0f, 30.0f),
        sound("radio-station", radio_sounds, 0.0f, 0.0f, 600.0f, 400.0f, 1500.0f, 10.0f, 30.0f),
        sound("",
              {"src/door-scretch_0.ogg", "src/coin-drop_0.ogg", "src/knock-knock_0.ogg", "src/book-drop_0.ogg"},
              600.0f, 0.0f, -400.0f, 400.0f, 1500.0f, 10.0f, 20.0f),
        sound("telephone", {"src/old_phone_ring_0.ogg"}, 0.0f, -100.0f, 600.0f, 600.0f, 1500.0f, 10.0f, 30.0f),
    };
}

// Four scripted animations. The chain handler also starts lighter0, and the flashlight unbinds one
// layer from lighter0.
SceneRow make_castle1_row()
{
    SceneRow row;
    row.m_music = "castle_night_0.ogg";
    row.m_layout = "level_13";
    // "particle_" layers stay clickable here.
    row.m_input_off = {"post_effect", "$", "@"};
    // Adds "number" and "key" to the usual exclude list.
    row.m_exclude = {" -t", " -s", "$", "@", "#", "number", "post_effect", "particle_", "key", "ticket -"};
    SceneAnimationRow lighter0 = scripted("level13_chain2", "lighter0", {});
    lighter0.m_bind_every_layer = true;
    // lighter0 starts one second late; this is the delay the chain handler's comment below relies
    // on.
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
    // Handlers in the order chain, shield, flashlight. The shield runs its animation to the end.
    row.m_ticket_handlers = {chain, handler("golden shield", "shield", "", SceneHandlerRow::Form::to_the_end),
                             flashlight};
    row.m_sounds = castle_sounds();
    row.m_items.m_has_freeplay = true;
    row.m_items.m_freeplay_count = 40;
    row.m_items.m_freeplay_hides_tickets = true;
    row.m_items.m_story_count = 35;
    // The group is named "numbers" but filters on "number", which this row also excludes.
    row.m_items.m_extra_groups = {{"numbers", "number"}};
    row.m_items.m_create_tickets = true;
    // The scripted animations come before the ambient animation, and both come before the plane is
    // placed. This is also the first row here to put the opening scroll after the items, as the
    // last step.
    row.m_order = {SceneStep::music,          SceneStep::base_build,        SceneStep::plane,
                   SceneStep::layout,         SceneStep::plane_size,        SceneStep::input_off,
                   SceneStep::item_fragments, SceneStep::scripted_animations, SceneStep::ambient_animation,
                   SceneStep::plane_position, SceneStep::panning,           SceneStep::start_end,
                   SceneStep::handlers,       SceneStep::sound_sources,     SceneStep::items,
                   SceneStep::opening_scroll};
    return row;
}

// The only row that selects layers with m_include rather than m_exclude, and the only one with a
// group handler in place of ticket handlers.
SceneRow make_castle2_row()
{
    SceneRow row;
    row.m_music = "castle_night_0.ogg";
    row.m_layout = "level_14";
    row.m_input_off = {"post_effect", "$", "@"};
    // Every sword and every axe, nothing else.
    row.m_include = {"sword", "axe"};
    // Equivalent to scene_row_parts::every_layer("add1_new", "collage").
    SceneAnimationRow collage = scripted("add1_new", "collage", {});
    collage.m_bind_every_layer = true;
    row.m_scripted = {collage};
    row.m_opening_scroll = SceneRow::OpeningScroll::to_far_end;
    // The collage comes together in front of the layers around it, also
    // when a saved one is posed.
    SceneHandlerRow assemble = handler("default", "collage", "", SceneHandlerRow::Form::to_the_end);
    assemble.m_bring_to_front = "collage";
    // Registered as a group handler under "default", not as a ticket handler.
    row.m_group_handlers = {assemble};
    row.m_sounds = castle_sounds();
    row.m_items.m_has_freeplay = true;
    // The only row here that sets both the free-play and story counts to -1. Tickets are neither
    // created nor hidden by free play.
    row.m_items.m_freeplay_count = -1;
    row.m_items.m_freeplay_hides_tickets = false;
    row.m_items.m_story_count = -1;
    row.m_items.m_extra_groups = {{"collage", "collage"}};
    row.m_items.m_create_tickets = false;
    // The only order with a group_handlers step, placed right after handlers. Sound sources come
    // before the animations, and the opening scroll comes last.
    row.m_order = {SceneStep::music,          SceneStep::base_build,        SceneStep::plane,
                   SceneStep::layout,         SceneStep::plane_size,        SceneStep::input_off,
                   SceneStep::item_fragments, SceneStep::plane_position,    SceneStep::panning,
                   SceneStep::start_end,      SceneStep::sound_sources,     SceneStep::scripted_animations,
                   SceneStep::ambient_animation, SceneStep::handlers,       SceneStep::group_handlers,
                   SceneStep::items,          SceneStep::opening_scroll};
    return row;
}

// One chain animation with nine bindings. Five bind "-t" ticket layers and four bind "!" layers,
// which this row also shuts off and excludes.
SceneRow make_forest_row()
{
    SceneRow row;
    row.m_music = "forest_0.ogg";
    row.m_layout = "forest";
    row.m_input_off = {"post_effect", "particle_", "$", "@", "!"};
    row.m_ambient_animation = "forest_particles";
    row.m_exclude = {" -t", " -s", "$", "@", "#", "!", "post_effect", "particle_", "ticket -", "male sign"};
    row.m_scripted = {scripted("forest_chain", "chain",
                               {{"key", "key -t"},
                                {"spear", "spear -t"},
                                {"magnet", "magnet -t"},
                                {"rope", "rope -t"},
                                {"magnet_with_rope", "!magnet_rope"},
                                {"lock", "lock -t"},
                                {"hole", "!hole"},
                                {"jewel_box", "!jewel-box"},
                                {"letter", "!letter"}})};
    // The view opens at the right end and glides back to the left.
    row.m_start_delta_x = -10000.0f;
    row.m_start_delta_y = -10000.0f;
    row.m_opening_scroll = SceneRow::OpeningScroll::to_origin;
    // Magnet and key advance the chain to their markers, and lock runs it to the end. The spear
    // and rope bindings have no handler of their own.
    row.m_ticket_handlers = {
        handler("magnet", "chain", "magnet", SceneHandlerRow::Form::chain),
        handler("key", "chain", "key", SceneHandlerRow::Form::chain),
        handler("lock", "chain", "", SceneHandlerRow::Form::to_the_end),
    };
    // The ocean has no host and sits at x 470. The three crow and raven sources reuse the same
    // file with different hosts and offsets.
    row.m_sounds = {
        sound("", {"src/ocean_0.ogg"}, 470.0f, 0.0f, 600.0f, 450.0f, 2000.0f, 0.0f, 0.0f),
        sound("bear", {"src/bear_0.ogg", "src/bear_2.ogg", "src/bear_3.ogg"}, 0.0f, 100.0f, 600.0f, 600.0f, 1500.0f,
              10.0f, 30.0f),
        sound("owl", {"src/owl_0.ogg"}, 0.0f, 0.0f, 600.0f, 600.0f, 1500.0f, 10.0f, 30.0f),
        sound("crow 1", {"src/raven_0.ogg"}, 0.0f, 40.0f, 600.0f, 600.0f, 1000.0f, 10.0f, 30.0f),
        sound("crow 2", {"src/raven_0.ogg"}, 0.0f, -40.0f, 600.0f, 600.0f, 1000.0f, 10.0f, 30.0f),
        sound("raven", {"src/raven_0.ogg"}, 0.0f, -40.0f, 600.0f, 600.0f, 1000.0f, 10.0f, 30.0f),
    };
    row.m_items.m_has_freeplay = true;
    row.m_items.m_freeplay_count = 40;
    row.m_items.m_freeplay_hides_tickets = true;
    row.m_items.m_story_count = 35;
    row.m_items.m_create_tickets = true;
    // The only row that sets a completion delay.
    row.m_completion_delay = 4.0f;
    // The same sequence as scene_row_parts::fragments_first_order().
    row.m_order = {SceneStep::music,          SceneStep::base_build,     SceneStep::plane,
                   SceneStep::layout,         SceneStep::plane_size,     SceneStep::input_off,
                   SceneStep::ambient_animation, SceneStep::item_fragments, SceneStep::scripted_animations,
                   SceneStep::plane_position, SceneStep::panning,        SceneStep::start_end,
                   SceneStep::handlers,       SceneStep::opening_scroll, SceneStep::sound_sources,
                   SceneStep::items};
    return row;
}

// The chain is posed at its last state. Flag and opener advance it to their markers, and safe runs
// it to the end.
SceneRow make_malta_row()
{
    SceneRow row;
    row.m_music = "malta_0.ogg";
    row.m_layout = "final_level_malta";
    // "particle_" layers stay clickable here.
    row.m_input_off = {"post_effect", "$", "@", "!"};
    // Adds "!" and "piece of ticket" to the usual exclude list, as the input-off list also shuts
    // off "!" layers.
    row.m_exclude = {" -t",         " -s",       "$", "@", "#", "!", "piece of ticket", "post_effect", "particle_",
                     "ticket -"};
    SceneAnimationRow chain = scripted("malta_chain", "chain",
                                       {{"letter", "letter -t"},
                                        {"flag", "flag -t"},
                                        {"letter_open", "!letter_open"},
                                        {"safe_back", "!safe_back"}});
    chain.m_pose_last = true;
    row.m_scripted = {chain};
    // The letter opener shows the open letter's ticket as the chain sets off.
    SceneHandlerRow opener = handler("letter opener", "chain", "safe", SceneHandlerRow::Form::chain);
    opener.m_reveal = {"!letter_open"};
    // Handlers in the order flag, opener, safe. Both the opener and the flag run the chain to a
    // marker.
    row.m_ticket_handlers = {handler("flag", "chain", "flag", SceneHandlerRow::Form::chain), opener,
                             handler("safe", "chain", "", SceneHandlerRow::Form::to_the_end)};
    row.m_opening_scroll = SceneRow::OpeningScroll::to_far_end;
    // The three handbells share one file and differ only in host and vertical offset.
    row.m_sounds = {
        sound("kitten", {"src/cat_0.ogg", "src/cat_1.ogg", "src/cat_2.ogg"}, 0.0f, -40.0f, 600.0f, 600.0f, 1200.0f,
              10.0f, 30.0f),
        sound("radio set", radio_sounds, 0.0f, -40.0f, 600.0f, 500.0f, 1500.0f, 10.0f, 30.0f),
        sound("handbell 89", {"src/ring-bell_0.ogg"}, 0.0f, -40.0f, 500.0f, 400.0f, 900.0f, 10.0f, 30.0f),
        sound("handbell 1", {"src/ring-bell_0.ogg"}, 0.0f, -20.0f, 500.0f, 400.0f, 900.0f, 10.0f, 30.0f),
        sound("handbell 865", {"src/ring-bell_0.ogg"}, 0.0f, -40.0f, 500.0f, 400.0f, 900.0f, 10.0f, 30.0f),
        sound("", {"src/door_scretch_0.ogg"}, 0.0f, -40.0f, -400.0f, 600.0f, 2000.0f, 10.0f, 30.0f),
    };
    row.m_items.m_has_freeplay = true;
    row.m_items.m_freeplay_count = 40;
    row.m_items.m_freeplay_hides_tickets = true;
    row.m_items.m_story_count = 35;
    row.m_items.m_create_tickets = true;
    // Panned first; the scripted animations come before the ambient animation, and handlers come
    // before start_end.
    row.m_order = {SceneStep::music,          SceneStep::base_build,        SceneStep::plane,
                   SceneStep::layout,         SceneStep::plane_size,        SceneStep::input_off,
                   SceneStep::plane_position, SceneStep::panning,           SceneStep::item_fragments,
                   SceneStep::scripted_animations, SceneStep::ambient_animation, SceneStep::handlers,
                   SceneStep::start_end,      SceneStep::opening_scroll,    SceneStep::sound_sources,
                   SceneStep::items};
    return row;
}

} // namespace

// The static is initialised on the first call only, and C++ makes that initialisation thread-safe.
// The returned reference stays valid until program exit; the other accessors follow the same
// pattern.
const SceneRow& garage_scene_row()
{
    static const SceneRow row = make_garage_row();
    return row;
}

const SceneRow& underwater_scene_row()
{
    static const SceneRow row = make_underwater_row();
    return row;
}

const SceneRow& yacht_scene_row()
{
    static const SceneRow row = make_yacht_row();
    return row;
}

const SceneRow& castle1_scene_row()
{
    static const SceneRow row = make_castle1_row();
    return row;
}

const SceneRow& castle2_scene_row()
{
    static const SceneRow row = make_castle2_row();
    return row;
}

const SceneRow& forest_scene_row()
{
    static const SceneRow row = make_forest_row();
    return row;
}

const SceneRow& malta_scene_row()
{
    static const SceneRow row = make_malta_row();
    return row;
}

const SceneRow& terminal_scene_row()
{
    static const SceneRow row = make_terminal_row();
    return row;
}

// Pairs each screen class name with a pointer to its row; all 17 names are distinct. The pointers
// refer to the accessors' function-local statics, so they never dangle. Building this table calls
// every accessor, so all rows exist after the first call. Callers look up a row by name in this
// vector.
const std::vector<std::pair<std::string, const SceneRow*>>& scene_rows()
{
    static const std::vector<std::pair<std::string, const SceneRow*>> rows = {
        {"TerminalHOLevelScreen", &terminal_scene_row()},
        {"GarageHOLevelScreen", &garage_scene_row()},
        {"UnderwaterHOLevelScreen", &underwater_scene_row()},
        {"YachtHOLevelScreen", &yacht_scene_row()},
        {"Castle1HOLevelScreen", &castle1_scene_row()},
        {"Castle2HOLevelScreen", &castle2_scene_row()},
        {"ForestHOLevelScreen", &forest_scene_row()},
        {"MaltaHOLevelScreen", &malta_scene_row()},
        {"LA1HOLevelScreen", &la1_scene_row()},
        {"LondonHOLevelScreen", &london_scene_row()},
        {"LAPictureHOLevelScreen", &la_picture_scene_row()},
        {"ColombiaPictureHOLevelScreen", &colombia_picture_scene_row()},
        {"LondonPictureHOLevelScreen", &london_picture_scene_row()},
        {"Colombia1HOLevelScreen", &colombia_fire_scene_row()},
        {"Colombia2HOLevelScreen", &colombia_manuscript_scene_row()},
        {"Colombia3HOLevelScreen", &colombia_birds_scene_row()},
        {"CoastHOLevelScreen", &coast_scene_row()},
    };
    return rows;
}

} // namespace kq::ho_game
