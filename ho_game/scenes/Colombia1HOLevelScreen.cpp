#include "ho_game/scenes/SceneRowParts.h"
#include "ho_game/scenes/SceneScreens.h"

namespace kq::ho_game {

namespace {

using scene_row_parts::cat_sounds;
using scene_row_parts::every_layer;
using scene_row_parts::radio_sounds;
using scene_row_parts::restart;
using scene_row_parts::sound;

SceneRow make_fire_row()
{
    SceneRow row;
    row.m_music = "colombia_0.ogg";
    row.m_layout = "level_4";
    row.m_input_off = {"smoke", "particle_", "post_effect", "$", "@"};
    SceneAnimationRow monkey = every_layer("level4_monkey", "monkey");
    monkey.m_bindings = {{"monkey", "monkey -c"}};
    monkey.m_then = {{SceneThen::Kind::reveal_ticket, "key"}};
    SceneAnimationRow fire = every_layer("fire_smoke", "fire_smoke");
    fire.m_then = {restart("fire_smoke", "start_fire")};
    SceneAnimationRow particles = every_layer("level4_particles", "level4_particles");
    particles.m_bindings = {{"smoke1", "smoke1 -c"}, {"smoke2", "smoke2 -c"}};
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
    loupe.m_start_delay = 4.0f;
    loupe.m_then = {{SceneThen::Kind::reveal_ticket, "key"}};
    loupe.m_moves = {{SceneMove::Kind::stop_at_marker, "level4_monkey_particles", 0.0f, "default"},
                     {SceneMove::Kind::play_always, "fire_smoke", 2.0f, ""},
                     {SceneMove::Kind::play_live, "rays", 0.0f, ""}};
    row.m_ticket_handlers = {wood, loupe};

    row.m_sounds = {
        sound("cat 1", cat_sounds).at(0.0f, -40.0f).heard(450.0f, 1000.0f),
        sound("", {"src/monkey_0.ogg"}).at(150.0f, -40.0f).depth(400.0f).heard(400.0f, 1000.0f),
        sound("crow 2", {"src/raven_0.ogg"}).at(0.0f, -100.0f).heard(600.0f, 900.0f),
        sound("$motorcycle", {"src/moto_0.ogg"}).at(0.0f, -100.0f).steady(),
        sound("guitar 1", {"src/guitar_0.ogg"}).at(0.0f, -100.0f).heard(600.0f, 900.0f),
        sound("$radio box 4", radio_sounds).heard(500.0f, 900.0f),
        sound("clock 2", {"src/clock_1.ogg"}).heard(500.0f, 1000.0f).steady(),
    };
    row.m_items.m_has_freeplay = true;
    row.m_items.m_freeplay_count = 40;
    row.m_items.m_freeplay_hides_tickets = true;
    row.m_items.m_story_count = 20;
    row.m_items.m_create_tickets = true;
    row.m_order = {SceneStep::music,          SceneStep::base_build,          SceneStep::plane,
                   SceneStep::layout,         SceneStep::plane_size,          SceneStep::input_off,
                   SceneStep::ambient_animation, SceneStep::scripted_animations, SceneStep::item_fragments,
                   SceneStep::plane_position, SceneStep::panning,             SceneStep::start_end,
                   SceneStep::handlers,       SceneStep::sound_sources,       SceneStep::items,
                   SceneStep::opening_scroll};
    row.m_shows_scrollable = true;
    return row;
}

} // namespace

// The fire camp in the jungle: the wood ticket lays the wood, the loupe's ticket stops the monkey's sparks, lights
// the fire and sends the monkey off with the key, whose ticket is the last. The level menu's "scrollable" shows
// from the start.
KQ_SCENE_SCREEN_DEFINE(Colombia1HOLevelScreen, "ho_level_4", make_fire_row)

} // namespace kq::ho_game
