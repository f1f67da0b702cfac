/*
 * Builds the rows of the LA1, London and three picture scenes. Two helpers fill the sound and
 * item-policy parts, and one make function per scene assembles a whole SceneRow. Each public
 * accessor caches its row in a function-local static, so the row is built on the first call and
 * shared after that. The rows differ mostly in their m_order lists. LA1 alone adds group_handlers
 * before items. The pictures insert backdrop and plane_attach between plane and layout.
 */
#include "ho_game/scenes/SceneRows.h"

namespace kq::ho_game {

// The rows of LA1, London and the three pictures over the leather backdrop.

namespace {

// Fills only the fields given, so m_x and m_z keep SceneSoundRow's own defaults. near goes to
// m_min_distance and far to m_max_distance. Pauses of 0 and 0, as the clock and the fan pass, are
// the pair SoundForm::steady sets.
SceneSoundRow sound(const std::string& host, std::vector<std::string> files, float y, float near, float far,
                    float min_pause, float max_pause)
{
    SceneSoundRow source;
    source.m_host = host;
    source.m_files = std::move(files);
    source.m_y = y;
    source.m_min_distance = near;
    source.m_max_distance = far;
    source.m_min_pause = min_pause;
    source.m_max_pause = max_pause;
    return source;
}

// No tickets in these scenes: free play picks and hides nothing else, the
// story adds at most one group after "default".
SceneItemPolicy items_without_tickets(bool has_freeplay, int32_t story_count, std::vector<SceneGroupRow> groups)
{
    // Fields not set here, such as m_offer_help or m_state_hides_tickets, keep SceneItemPolicy's
    // defaults. The group list is moved in, so an empty list leaves the story with "default"
    // alone.
    SceneItemPolicy items;
    items.m_has_freeplay = has_freeplay;
    items.m_freeplay_count = 40;
    items.m_freeplay_hides_tickets = false;
    items.m_story_count = story_count;
    items.m_extra_groups = std::move(groups);
    items.m_create_tickets = false;
    return items;
}

SceneRow make_la1_row()
{
    SceneRow row;
    row.m_music = "room_0.ogg";
    row.m_layout = "la_1";
    // The sparkles keep their input (a click on one is a miss), never an item.
    row.m_input_off = {"post_effect", "$", "@"};
    row.m_ambient_animation = "la_1";
    // "paper_round" is excluded here, yet it is the second name of the extra group and the layer
    // the slide handler brings to the front.
    row.m_exclude = {" -t",       " -s",        "$",           "@",         "#",
                     "brush",     "paper_round", "post_effect", "particle_", "ticket -"};
    // The screen name "collage" is the name the slide handler's m_animation refers to. Renaming
    // one without the other leaves the handler without its animation.
    SceneAnimationRow collage;
    collage.m_animation = "add2";
    collage.m_screen_name = "collage";
    collage.m_bind_every_layer = true;
    row.m_scripted = {collage};
    row.m_opening_scroll = SceneRow::OpeningScroll::to_far_end;
    // The round paper comes out from under the others, in front of them and
    // of their clicks, also when a saved collage is posed.
    SceneHandlerRow slide;
    // Keyed to "default", the slide runs for the default group, ahead of the "collage" group that
    // follows it.
    slide.m_key = "default";
    slide.m_animation = "collage";
    slide.m_form = SceneHandlerRow::Form::to_the_end;
    slide.m_bring_to_front = "paper_round";
    row.m_group_handlers = {slide};
    row.m_sounds = {
        sound("typewriter", {"src/type-machine_0.ogg", "src/type-machine_1.ogg", "src/type-machine_2.ogg"}, -100.0f,
              500.0f, 1500.0f, 10.0f, 30.0f),
        sound("clock 1", {"src/clock_2.ogg"}, 100.0f, 500.0f, 1200.0f, 0.0f, 0.0f),
        sound("telephone", {"src/old_phone_ring_0.ogg"}, -100.0f, 350.0f, 1500.0f, 10.0f, 30.0f),
        // A "$" host is never an item: the fan never stops.
        sound("$Layer 69", {"src/fan_0.ogg"}, 0.0f, 500.0f, 1500.0f, 0.0f, 0.0f),
    };
    // 35 story items plus one extra group whose names match the scripted animation's screen name
    // and the layer brought to the front.
    row.m_items = items_without_tickets(true, 35, {{"collage", "paper_round"}});
    // Same steps as London except group_handlers, which LA1 alone lists: after sound_sources and
    // just before items.
    row.m_order = {SceneStep::music,          SceneStep::base_build,        SceneStep::plane,
                   SceneStep::layout,         SceneStep::plane_size,        SceneStep::input_off,
                   SceneStep::plane_position, SceneStep::panning,           SceneStep::item_fragments,
                   SceneStep::ambient_animation, SceneStep::scripted_animations, SceneStep::start_end,
                   SceneStep::handlers,       SceneStep::opening_scroll,    SceneStep::sound_sources,
                   SceneStep::group_handlers, SceneStep::items};
    return row;
}

SceneRow make_london_row()
{
    SceneRow row;
    row.m_music = "london_0.ogg";
    row.m_layout = "london_x2";
    // Unlike LA1, "particle_" layers also lose their input here, which matches the particle
    // ambient animation this scene runs.
    row.m_input_off = {"post_effect", "$", "particle_", "@"};
    row.m_ambient_animation = "london_x2_particles";
    row.m_exclude = {" -t", " -s", "$", "@", "#", "paper scroll", "post_effect", "particle_", "ticket -"};
    row.m_opening_scroll = SceneRow::OpeningScroll::to_far_end;
    row.m_sounds = {
        sound("cat", {"src/cat_0.ogg", "src/cat_1.ogg", "src/cat_2.ogg"}, -40.0f, 600.0f, 1000.0f, 10.0f, 30.0f),
        sound("clock", {"src/ring-bell_1.ogg"}, -40.0f, 450.0f, 2000.0f, 10.0f, 30.0f),
        sound("crow 1", {"src/raven_0.ogg"}, -40.0f, 600.0f, 1200.0f, 10.0f, 30.0f),
        sound("motocycle", {"src/moto_0.ogg"}, -40.0f, 600.0f, 1500.0f, 0.0f, 0.0f),
    };
    // The group names "paper scroll" twice. Those layers are also in m_exclude, so they stay out
    // of the ordinary items.
    row.m_items = items_without_tickets(true, 35, {{"paper scroll", "paper scroll"}});
    row.m_order = {SceneStep::music,          SceneStep::base_build,        SceneStep::plane,
                   SceneStep::layout,         SceneStep::plane_size,        SceneStep::input_off,
                   SceneStep::plane_position, SceneStep::panning,           SceneStep::item_fragments,
                   SceneStep::ambient_animation, SceneStep::scripted_animations, SceneStep::start_end,
                   SceneStep::handlers,       SceneStep::opening_scroll,    SceneStep::sound_sources,
                   SceneStep::items};
    return row;
}

// A picture over the fixed leather backdrop: the scene plane goes into the
// level's plane only after the backdrop, so the picture covers it and takes
// the clicks first.
SceneRow make_picture_row(const std::string& layout, bool excludes_marks)
{
    SceneRow row;
    row.m_music = "room_0.ogg";
    row.m_backdrop = "leather_back";
    row.m_layout = layout;
    row.m_input_off = {"post_effect", "$", "@"};
    row.m_exclude = {" -t", " -s", "$", "@", "#", "post_effect", "particle_", "ticket -"};
    // Inserting at begin() + 5 places the two names after "#" and before "post_effect", giving {"
    // -t", " -s", "$", "@", "#", "!", "paper circle", "post_effect", "particle_", "ticket -"}.
    if (excludes_marks) {
        row.m_exclude.insert(row.m_exclude.begin() + 5, {"!", "paper circle"});
    }
    row.m_opening_scroll = SceneRow::OpeningScroll::to_far_end;
    // Pictures have no free play, 20 story items and no extra groups.
    row.m_items = items_without_tickets(false, 20, {});
    row.m_order = {SceneStep::music,          SceneStep::base_build,        SceneStep::plane,
                   SceneStep::backdrop,       SceneStep::plane_attach,      SceneStep::layout,
                   SceneStep::plane_size,     SceneStep::input_off,         SceneStep::plane_position,
                   SceneStep::panning,        SceneStep::item_fragments,    SceneStep::ambient_animation,
                   SceneStep::scripted_animations, SceneStep::start_end,    SceneStep::handlers,
                   SceneStep::opening_scroll, SceneStep::sound_sources,     SceneStep::items};
    return row;
}

} // namespace

const SceneRow& la1_scene_row()
{
    // Built on the first call. Since C++11 the initialisation of a function-local static runs once
    // even with concurrent first calls.
    static const SceneRow row = make_la1_row();
    return row;
}

const SceneRow& london_scene_row()
{
    static const SceneRow row = make_london_row();
    return row;
}

const SceneRow& la_picture_scene_row()
{
    // The LA and London pictures exclude the "!" and "paper circle" layers. The Colombia picture,
    // on "level_add2_done", does not.
    static const SceneRow row = make_picture_row("level_add1", true);
    return row;
}

const SceneRow& colombia_picture_scene_row()
{
    static const SceneRow row = make_picture_row("level_add2_done", false);
    return row;
}

const SceneRow& london_picture_scene_row()
{
    static const SceneRow row = make_picture_row("level_add3", true);
    return row;
}

} // namespace kq::ho_game
