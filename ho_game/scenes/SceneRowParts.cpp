/*
 * Supplies the shared building blocks that scene rows are assembled from: sound file lists,
 * layer-name filter lists, build orders, small row builders and two whole-row presets. The
 * build-order helpers return plain step vectors, so they can be composed.
 * panned_first_order(after) wraps caller steps between a fixed prefix and suffix, and inserted()
 * splices extra steps in front of a named step. picture_row combines both to put the backdrop
 * steps ahead of the layout. Every function returns a fresh value, so callers may change what they
 * get without touching these shared definitions.
 */
#include "ho_game/scenes/SceneRowParts.h"

#include <algorithm>

namespace kq::ho_game::scene_row_parts {

// Defined once here and declared extern in the header, so every row that names a list refers to
// this same object; castle_sounds below uses radio_sounds for its radio station.
const std::vector<std::string> radio_sounds = {"src/radio_0.ogg", "src/radio_1.ogg", "src/radio_2.ogg",
                                               "src/radio_buzz_0.ogg", "src/radio_buzz_1.ogg"};
const std::vector<std::string> walkie_talkie_sounds = {"src/walkie-talkie_0.ogg", "src/walkie-talkie_1.ogg",
                                                       "src/walkie-talkie_2.ogg", "src/walkie-talkie_3.ogg",
                                                       "src/walkie-talkie_4.ogg"};
const std::vector<std::string> cat_sounds = {"src/cat_0.ogg", "src/cat_1.ogg", "src/cat_2.ogg"};
// Name pieces for layers: common_input_off lists layers whose input is shut off, and
// common_exclude is a row's default exclude list; rows copy them or write their own variants.
const std::vector<std::string> common_input_off = {"post_effect", "particle_", "$", "@"};
const std::vector<std::string> common_exclude = {" -t", " -s", "$", "@", "#", "post_effect", "particle_", "ticket -"};

// Default steps after panning: item fragments, ambient animation, scripted animations, start/end,
// handlers. With the fixed prefix and suffix this gives 16 steps.
std::vector<SceneStep> panned_first_order()
{
    return panned_first_order({SceneStep::item_fragments, SceneStep::ambient_animation,
                               SceneStep::scripted_animations, SceneStep::start_end, SceneStep::handlers});
}

// The order always has the same eight leading steps, up to panning, and the same three trailing
// steps; only the middle comes from the caller, copied as given with no duplicate check. An empty
// after_panning yields 11 steps.
std::vector<SceneStep> panned_first_order(const std::vector<SceneStep>& after_panning)
{
    std::vector<SceneStep> order = {SceneStep::music,      SceneStep::base_build, SceneStep::plane,
                                    SceneStep::layout,     SceneStep::plane_size, SceneStep::input_off,
                                    SceneStep::plane_position, SceneStep::panning};
    order.insert(order.end(), after_panning.begin(), after_panning.end());
    order.insert(order.end(), {SceneStep::opening_scroll, SceneStep::sound_sources, SceneStep::items});
    return order;
}

// Here the ambient animation, item fragments and scripted animations all come before the plane is
// positioned and panned, whereas panned_first_order places them after panning.
std::vector<SceneStep> fragments_first_order()
{
    return {SceneStep::music,          SceneStep::base_build,     SceneStep::plane,
            SceneStep::layout,         SceneStep::plane_size,     SceneStep::input_off,
            SceneStep::ambient_animation, SceneStep::item_fragments, SceneStep::scripted_animations,
            SceneStep::plane_position, SceneStep::panning,        SceneStep::start_end,
            SceneStep::handlers,       SceneStep::opening_scroll, SceneStep::sound_sources,
            SceneStep::items};
}

// The order is taken by value and returned modified, so the caller's vector is untouched.
// std::find picks the first occurrence of before; if it is absent, find returns end() and the
// steps are appended. For example, inserting {backdrop, plane_attach} before layout turns "music,
// base_build, plane, layout, ..." into "music, base_build, plane, backdrop, plane_attach, layout,
// ...".
std::vector<SceneStep> inserted(std::vector<SceneStep> order, SceneStep before, const std::vector<SceneStep>& steps)
{
    order.insert(std::find(order.begin(), order.end(), before), steps.begin(), steps.end());
    return order;
}

// Only fills the four given fields; everything else on the row keeps its default, so callers set
// extras such as sounds or follow-ups on the returned copy.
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
SceneAnimationRow scripted(const std::string& animation, const std::string& screen_name,
                           std::vector<std::pair<std::string, std::string>> bindings)
{
    SceneAnimationRow row;
    row.m_animation = animation;
    row.m_screen_name = screen_name;
    row.m_bindings = std::move(bindings);
    return row;
}
SceneAnimationRow every_layer(const std::string& animation, const std::string& screen_name)
{
    SceneAnimationRow row;
    row.m_animation = animation;
    row.m_screen_name = screen_name;
    row.m_bind_every_layer = true;
    return row;
}
// Builds a follow-up of kind restart that names the animation to restart in m_name; an empty
// marker is passed through unchanged.
SceneThen restart(const std::string& animation, const std::string& marker)
{
    SceneThen then;
    then.m_kind = SceneThen::Kind::restart;
    then.m_name = animation;
    then.m_marker = marker;
    return then;
}
// The free-play count is fixed at 40 even when has_freeplay is false. Tickets are neither created
// nor hidden, and groups is moved into the policy, so callers pass it by value.
SceneItemPolicy items_without_tickets(bool has_freeplay, int32_t story_count, std::vector<SceneGroupRow> groups)
{
    SceneItemPolicy items;
    items.m_has_freeplay = has_freeplay;
    items.m_freeplay_count = 40;
    items.m_freeplay_hides_tickets = false;
    items.m_story_count = story_count;
    items.m_extra_groups = std::move(groups);
    items.m_create_tickets = false;
    return items;
}
// Each entry starts from sound(host, files) and chains only the settings that differ. The two
// empty-host entries are the only ones given a position and depth. Two entries share the host
// "telephone", with different files and offsets.
std::vector<SceneSoundRow> castle_sounds()
{
    return {
        sound("", {"src/fireplace_0.ogg"}).at(145.0f, 0.0f).depth(400.0f).heard(800.0f, 1500.0f).steady(),
        sound("telephone", {"src/phone_dial_0.ogg"}),
        sound("ring-bell", {"src/ring-bell_0.ogg"}),
        sound("radio-station", radio_sounds).heard(400.0f, 1500.0f),
        sound("", {"src/door-scretch_0.ogg", "src/coin-drop_0.ogg", "src/knock-knock_0.ogg", "src/book-drop_0.ogg"})
            .at(600.0f, 0.0f).depth(-400.0f).heard(400.0f, 1500.0f).pauses(10.0f, 20.0f),
        sound("telephone", {"src/old_phone_ring_0.ogg"}).at(0.0f, -100.0f),
    };
}
// The input-off list omits "particle_", unlike common_input_off. Items use no free play and a
// story count of 20.
SceneRow picture_row(const std::string& layout, bool excludes_marks)
{
    SceneRow row;
    row.m_music = "room_0.ogg";
    row.m_backdrop = "leather_back";
    row.m_layout = layout;
    row.m_input_off = {"post_effect", "$", "@"};
    row.m_exclude = {" -t", " -s", "$", "@", "#", "post_effect", "particle_", "ticket -"};
    if (excludes_marks) {
        // Index 5 is the position of "post_effect", so the two marks go just after "#": " -t", "
        // -s", "$", "@", "#", "!", "paper circle", "post_effect", ...
        row.m_exclude.insert(row.m_exclude.begin() + 5, {"!", "paper circle"});
    }
    row.m_opening_scroll = SceneRow::OpeningScroll::to_far_end;
    row.m_items = items_without_tickets(false, 20, {});
    // This yields music, base_build, plane, backdrop, plane_attach, layout, and then the rest of
    // panned_first_order(), 18 steps in all.
    row.m_order = inserted(panned_first_order(), SceneStep::layout, {SceneStep::backdrop, SceneStep::plane_attach});
    return row;
}
// m_ambient_clones is set and the start deltas are offset far negative, with the opening scroll
// going back to the origin.
SceneRow colombia_forest_row(const std::string& layout)
{
    SceneRow row;
    row.m_music = "forest_0.ogg";
    row.m_layout = layout;
    row.m_input_off = {"post_effect", "particle_", "$", "@"};
    row.m_ambient_animation = "colombia1";
    row.m_ambient_clones = true;
    // Both deltas at -10000 push the start position far past the plane's edge, and to_origin then
    // scrolls the view back.
    row.m_start_delta_x = -10000.0f;
    row.m_start_delta_y = -10000.0f;
    row.m_opening_scroll = SceneRow::OpeningScroll::to_origin;
    row.m_order = standard_scene_order();
    return row;
}
} // namespace kq::ho_game::scene_row_parts
