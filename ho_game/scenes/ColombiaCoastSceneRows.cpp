/*
 * Builds four scene rows, the fire camp, manuscript camp, birds and coast, and hands each out by
 * const reference. Each make_* function fills a SceneRow as plain data with the help of small
 * builders: every_layer for animations bound to every layer, restart for follow-ups that restart
 * an animation, and forest_row for the base shared by the two forest scenes. Each public getter
 * keeps its row in a function-local static, so the row is built on the first call and the same
 * object is returned afterwards. Sounds here take their settings as positional arguments after the
 * file list.
 */
#include "ho_game/scenes/SceneRows.h"

#include "ho_game/scenes/SceneRowParts.h"

namespace kq::ho_game {

namespace {

using scene_row_parts::radio_sounds;
using scene_row_parts::sound;

// Sets only the animation, its screen name and every-layer binding; callers add bindings,
// follow-ups and play-from-build themselves.
SceneAnimationRow every_layer(const std::string& animation, const std::string& screen_name)
{
    SceneAnimationRow row;
    row.m_animation = animation;
    row.m_screen_name = screen_name;
    row.m_bind_every_layer = true;
    return row;
}

// Builds a restart follow-up for the named animation at the given marker; callers pass "" or a
// marker name such as "default".
SceneThen restart(const std::string& animation, const std::string& marker)
{
    SceneThen then;
    then.m_kind = SceneThen::Kind::restart;
    then.m_name = animation;
    then.m_marker = marker;
    return then;
}

// A single sound source that draws on three cat files.
const std::vector<std::string> cat_sounds = {"src/cat_0.ogg", "src/cat_1.ogg", "src/cat_2.ogg"};

SceneRow make_fire_row()
{
    SceneRow row;
    row.m_music = "colombia_0.ogg";
    row.m_layout = "level_4";
    // "smoke" layers get no input and are also excluded from items, while the particles animation
    // binds smoke1 and smoke2 to their " -c" layers.
    row.m_input_off = {"smoke", "particle_", "post_effect", "$", "@"};
    SceneAnimationRow monkey = every_layer("level4_monkey", "monkey");
    monkey.m_bindings = {{"monkey", "monkey -c"}};
    // "key" is also in m_exclude, so the key stays out of the item pool and appears only through
    // the revealed ticket.
    monkey.m_then = {{SceneThen::Kind::reveal_ticket, "key"}};
    SceneAnimationRow fire = every_layer("fire_smoke", "fire_smoke");
    fire.m_then = {restart("fire_smoke", "start_fire")};
    SceneAnimationRow particles = every_layer("level4_particles", "level4_particles");
    particles.m_bindings = {{"smoke1", "smoke1 -c"}, {"smoke2", "smoke2 -c"}};
    // The particles and the sparks play from build and restart themselves after each run, the
    // sparks at marker "default".
    particles.m_plays_from_build = true;
    particles.m_then = {restart("level4_particles", "")};
    SceneAnimationRow sparks = every_layer("level4_monkey_particles", "level4_monkey_particles");
    sparks.m_plays_from_build = true;
    sparks.m_then = {restart("level4_monkey_particles", "default")};
    row.m_scripted = {monkey, fire, particles, sparks, every_layer("rays", "rays"), every_layer("wood", "wood")};
    row.m_exclude = {" -t",       " -s",       "$",         "@",     "#",     "post_effect",
                     "particle_", "ticket -", "eye_cover", "smoke", "key"};
    row.m_start_delta_x = 0.0f;
    row.m_start_delta_y = 0.0f;
    row.m_opening_scroll = SceneRow::OpeningScroll::to_far_end;

    SceneHandlerRow wood;
    wood.m_key = "wood";
    wood.m_animation = "wood";
    wood.m_form = SceneHandlerRow::Form::to_the_end;
    // The monkey's run ends bringing the key; restoring, it stands at its end
    // and the key's ticket shows at once. The fire burns again either way,
    // the rays only light up in play.
    SceneHandlerRow loupe;
    loupe.m_key = "loupe";
    loupe.m_animation = "monkey";
    loupe.m_form = SceneHandlerRow::Form::to_the_end;
    // The monkey's run starts 4 s after the loupe's ticket.
    loupe.m_start_delay = 4.0f;
    loupe.m_then = {{SceneThen::Kind::reveal_ticket, "key"}};
    // The first move stops the sparks at "default", the same marker their own restart uses.
    loupe.m_moves = {{SceneMove::Kind::stop_at_marker, "level4_monkey_particles", 0.0f, "default"},
                     {SceneMove::Kind::play_always, "fire_smoke", 2.0f, ""},
                     {SceneMove::Kind::play_live, "rays", 0.0f, ""}};
    row.m_ticket_handlers = {wood, loupe};

    row.m_sounds = {
        sound("cat 1", cat_sounds, 0.0f, -40.0f, 600.0f, 450.0f, 1000.0f, 10.0f, 30.0f),
        sound("", {"src/monkey_0.ogg"}, 150.0f, -40.0f, 400.0f, 400.0f, 1000.0f, 10.0f, 30.0f),
        sound("crow 2", {"src/raven_0.ogg"}, 0.0f, -100.0f, 600.0f, 600.0f, 900.0f, 10.0f, 30.0f),
        sound("$motorcycle", {"src/moto_0.ogg"}, 0.0f, -100.0f, 600.0f, 600.0f, 1500.0f, 0.0f, 0.0f),
        sound("guitar 1", {"src/guitar_0.ogg"}, 0.0f, -100.0f, 600.0f, 600.0f, 900.0f, 10.0f, 30.0f),
        sound("$radio box 4", radio_sounds, 0.0f, 0.0f, 600.0f, 500.0f, 900.0f, 10.0f, 30.0f),
        sound("clock 2", {"src/clock_1.ogg"}, 0.0f, 0.0f, 600.0f, 500.0f, 1000.0f, 0.0f, 0.0f),
    };
    row.m_items.m_has_freeplay = true;
    row.m_items.m_freeplay_count = 40;
    row.m_items.m_freeplay_hides_tickets = true;
    row.m_items.m_story_count = 20;
    row.m_items.m_create_tickets = true;
    // Unlike the coast row, the ambient animation is set up before the scripted ones, and the
    // scroll runs last.
    row.m_order = {SceneStep::music,          SceneStep::base_build,          SceneStep::plane,
                   SceneStep::layout,         SceneStep::plane_size,          SceneStep::input_off,
                   SceneStep::ambient_animation, SceneStep::scripted_animations, SceneStep::item_fragments,
                   SceneStep::plane_position, SceneStep::panning,             SceneStep::start_end,
                   SceneStep::handlers,       SceneStep::sound_sources,       SceneStep::items,
                   SceneStep::opening_scroll};
    // The level menu shows its scrollable from the start in this scene.
    row.m_shows_scrollable = true;
    return row;
}

// The two forest scenes share their plane's animation and its right-end opening.
SceneRow forest_row(const std::string& layout)
{
    SceneRow row;
    row.m_music = "forest_0.ogg";
    row.m_layout = layout;
    row.m_input_off = {"post_effect", "particle_", "$", "@"};
    row.m_ambient_animation = "colombia1";
    row.m_ambient_clones = true;
    // Both deltas are -10000 and the scroll goes to the origin, unlike the fire and coast rows,
    // which use 0 and the far end.
    row.m_start_delta_x = -10000.0f;
    row.m_start_delta_y = -10000.0f;
    row.m_opening_scroll = SceneRow::OpeningScroll::to_origin;
    // The forest rows take the standard order instead of a list of their own.
    row.m_order = standard_scene_order();
    return row;
}

SceneRow make_manuscript_row()
{
    SceneRow row = forest_row("ho_colombia");
    // Manuscripts are kept out of the main pool and return as the extra group "manuscript" below.
    row.m_exclude = {" -t", " -s", "$", "@", "#", "!", "post_effect", "manuscript", "particle_", "ticket -"};
    row.m_sounds = {
        sound("", {"src/monkey_0.ogg"}, 150.0f, -40.0f, 400.0f, 400.0f, 1000.0f, 10.0f, 30.0f),
        sound("motocycle", {"src/moto_0.ogg"}, 0.0f, -40.0f, 600.0f, 600.0f, 1500.0f, 0.0f, 0.0f),
        sound("cat 1", cat_sounds, 0.0f, 40.0f, 600.0f, 450.0f, 1000.0f, 10.0f, 30.0f),
        sound("radio set", radio_sounds, 0.0f, 0.0f, 600.0f, 500.0f, 900.0f, 10.0f, 30.0f),
        sound("crocodile", {"src/crocodile_0.ogg"}, 0.0f, -40.0f, 600.0f, 600.0f, 1000.0f, 10.0f, 30.0f),
        sound("", {"src/ocean_0.ogg"}, 1100.0f, 0.0f, 600.0f, 400.0f, 1500.0f, 0.0f, 0.0f),
    };
    row.m_items.m_has_freeplay = true;
    row.m_items.m_freeplay_count = 40;
    row.m_items.m_freeplay_hides_tickets = false;
    row.m_items.m_story_count = 35;
    row.m_items.m_extra_groups = {{"manuscript", "manuscript"}};
    row.m_items.m_create_tickets = false;
    return row;
}

SceneRow make_birds_row()
{
    SceneRow row = forest_row("colombia_20_20");
    // m_include limits the items to birds and flowers, so no m_exclude is set.
    row.m_include = {"bird", "flower"};
    row.m_sounds = {
        sound("", {"src/monkey_0.ogg"}, 150.0f, -40.0f, 400.0f, 400.0f, 1000.0f, 10.0f, 30.0f),
        sound("", {"src/ocean_0.ogg"}, 1100.0f, 0.0f, 600.0f, 400.0f, 1500.0f, 0.0f, 0.0f),
    };
    // Every bird and flower, whatever the mode; free play is tested first,
    // so only the story restores a saved state.
    row.m_items.m_has_freeplay = true;
    row.m_items.m_freeplay_count = -1;
    row.m_items.m_freeplay_hides_tickets = false;
    row.m_items.m_story_count = -1;
    row.m_items.m_create_tickets = false;
    return row;
}

SceneRow make_coast_row()
{
    SceneRow row;
    row.m_music = "coast_0.ogg";
    row.m_layout = "coast";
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
    net.m_form = SceneHandlerRow::Form::chain;
    SceneHandlerRow bottle;
    bottle.m_key = "bottle";
    bottle.m_animation = "chain";
    bottle.m_form = SceneHandlerRow::Form::to_the_end;
    row.m_ticket_handlers = {net, bottle};
    // The knight is excluded here, along with "!" layers, which are also cut off from input.
    row.m_exclude = {" -t", " -s", "$", "@", "#", "!", "knight", "post_effect", "particle_", "ticket -"};
    row.m_ambient_animation = "coast_particles";
    row.m_ambient_clones = false;
    row.m_start_delta_x = 0.0f;
    row.m_start_delta_y = 0.0f;
    row.m_opening_scroll = SceneRow::OpeningScroll::to_far_end;
    row.m_sounds = {
        sound("yacht", {"src/ocean_0.ogg"}, 0.0f, 0.0f, 600.0f, 400.0f, 1500.0f, 0.0f, 0.0f),
        sound("aircraft 922", {"src/airplane_0.ogg"}, 0.0f, 200.0f, 600.0f, 600.0f, 1500.0f, 10.0f, 30.0f),
        sound("cannon", {"src/cannon_3.ogg", "src/cannon_4.ogg"}, 0.0f, 100.0f, 600.0f, 600.0f, 2000.0f, 20.0f,
              40.0f),
        sound("watch", {"src/clock_3.ogg"}, 0.0f, 0.0f, 600.0f, 600.0f, 900.0f, 0.0f, 0.0f),
        sound("raven", {"src/raven_0.ogg"}, 0.0f, -100.0f, 600.0f, 600.0f, 900.0f, 10.0f, 30.0f),
    };
    row.m_items.m_has_freeplay = true;
    row.m_items.m_freeplay_count = 40;
    row.m_items.m_freeplay_hides_tickets = true;
    row.m_items.m_story_count = 35;
    row.m_items.m_create_tickets = true;
    // Here sound_sources and items come after opening_scroll, which the fire row runs last.
    row.m_order = {SceneStep::music,          SceneStep::base_build,     SceneStep::plane,
                   SceneStep::layout,         SceneStep::plane_size,     SceneStep::input_off,
                   SceneStep::plane_position, SceneStep::panning,        SceneStep::scripted_animations,
                   SceneStep::handlers,       SceneStep::item_fragments, SceneStep::ambient_animation,
                   SceneStep::start_end,      SceneStep::opening_scroll, SceneStep::sound_sources,
                   SceneStep::items};
    return row;
}

} // namespace

const SceneRow& colombia_fire_scene_row()
{
    // The row is built once, on the first call, and the returned reference stays valid for the
    // rest of the program.
    static const SceneRow row = make_fire_row();
    return row;
}

const SceneRow& colombia_manuscript_scene_row()
{
    static const SceneRow row = make_manuscript_row();
    return row;
}

const SceneRow& colombia_birds_scene_row()
{
    static const SceneRow row = make_birds_row();
    return row;
}

const SceneRow& coast_scene_row()
{
    static const SceneRow row = make_coast_row();
    return row;
}

} // namespace kq::ho_game
