/*
 * Describes scene settings as data rather than code: make_terminal_row fills one SceneRow for the
 * terminal level with its music, layout, layers to exclude or leave without input, ambient sound
 * sources, item counts, help topics and the order of build steps. terminal_scene_row builds that
 * row once on first use, and scene_rows maps level screen class names to rows by pointers into
 * those function-local statics, so the pointers stay valid for the rest of the run.
 */
#include "ho_game/SceneRows.h"

namespace kq::ho_game {

namespace {

SceneRow make_terminal_row()
{
    SceneRow row;
    row.m_music = "terminal_0.ogg";
    row.m_layout = "level_0";
    // "particle" without the underscore: every particle layer is off.
    row.m_input_off = {"post_effect", "particle", "$", "@"};
    row.m_ambient_animation = "level_0_particles";
    row.m_exclude = {" -t",        " -s",        "$",         "@",        "#",    "piece of ticket",
                     "post_effect", "particle_", "ticket -", "fan",      "brush"};
    row.m_opening_scroll = SceneRow::OpeningScroll::to_far_end;
    // A local helper so each sound source reads as one call; the arguments are host, files,
    // position x, y, z, near and far distance, then the minimum and maximum pause.
    const auto sound = [](const std::string& host, std::vector<std::string> files, float x, float y, float z,
                          float near, float far, float min_pause, float max_pause) {
        SceneSoundRow source;
        source.m_host = host;
        source.m_files = std::move(files);
        source.m_x = x;
        source.m_y = y;
        source.m_z = z;
        source.m_min_distance = near;
        source.m_max_distance = far;
        source.m_min_pause = min_pause;
        source.m_max_pause = max_pause;
        return source;
    };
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
    // Free play has 40 items against 35 in the story, and hides the tickets.
    row.m_items.m_has_freeplay = true;
    row.m_items.m_freeplay_count = 40;
    row.m_items.m_freeplay_hides_tickets = true;
    row.m_items.m_story_count = 35;
    row.m_items.m_extra_groups = {{"ticket", "piece of ticket"}};
    row.m_items.m_create_tickets = true;
    row.m_items.m_offer_help = true;
    row.m_help_topics = {"scrolling", "visibility"};
    row.m_help_queue = SceneRow::HelpQueue::deferred;
    row.m_order = {SceneStep::music,          SceneStep::base_build,        SceneStep::plane,
                   SceneStep::layout,         SceneStep::plane_size,        SceneStep::input_off,
                   SceneStep::plane_position, SceneStep::panning,           SceneStep::item_fragments,
                   SceneStep::ambient_animation, SceneStep::scripted_animations, SceneStep::start_end,
                   SceneStep::opening_scroll, SceneStep::sound_sources,     SceneStep::handlers,
                   SceneStep::items};
    return row;
}

} // namespace

const SceneRow& terminal_scene_row()
{
    // A function-local static: built once on the first call, even if several threads call at once,
    // and the same reference every call after.
    static const SceneRow row = make_terminal_row();
    return row;
}

const std::vector<std::pair<std::string, const SceneRow*>>& scene_rows()
{
    // Holds the address of terminal_scene_row's static row; a class name not in this list has no
    // row.
    static const std::vector<std::pair<std::string, const SceneRow*>> rows = {
        {"TerminalHOLevelScreen", &terminal_scene_row()},
    };
    return rows;
}

} // namespace kq::ho_game
