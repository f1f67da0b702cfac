/*
 * Checks a scene's build order against fixed before/after rules, and names steps for messages.
 * all_steps lists the common steps that every order must hold. rules() derives its pairs from that
 * list on each call. check_scene_order maps each step to its position, rejects repeated steps and
 * missing common steps, and pairs the backdrop with the plane's attaching. It then reports the
 * first broken rule, or an empty string when every rule holds.
 */
#include "ho_game/scenes/SceneRow.h"

#include <algorithm>
#include <map>

namespace kq::ho_game {

namespace {

// The common steps, each of which every order runs; a scene's own steps
// (after items in the enum) are optional.
constexpr SceneStep all_steps[] = {
    SceneStep::music,          SceneStep::base_build,          SceneStep::plane,
    SceneStep::layout,         SceneStep::plane_size,          SceneStep::input_off,
    SceneStep::ambient_animation, SceneStep::scripted_animations, SceneStep::item_fragments,
    SceneStep::plane_position, SceneStep::panning,             SceneStep::start_end,
    SceneStep::handlers,       SceneStep::opening_scroll,      SceneStep::sound_sources,
    SceneStep::items,
};

// In an order holding both steps, "before" must sit at a lower position than "after".
struct Rule
{
    SceneStep before;
    SceneStep after;
};

std::vector<Rule> rules()
{
    std::vector<Rule> list = {
        {SceneStep::music, SceneStep::base_build},
        {SceneStep::plane, SceneStep::layout},
    };
    // The flag is set only after layout's own turn, so every common step listed after layout gets
    // a {layout, step} rule (plane_size through items), and layout is never paired with itself.
    bool later = false;
    for (const SceneStep step : all_steps) {
        if (later) {
            list.push_back({SceneStep::layout, step});
        }
        later = later || step == SceneStep::layout;
    }
    list.push_back({SceneStep::plane_position, SceneStep::panning});
    for (const SceneStep step : {SceneStep::start_end, SceneStep::opening_scroll, SceneStep::sound_sources}) {
        list.push_back({SceneStep::panning, step});
    }
    list.push_back({SceneStep::item_fragments, SceneStep::items});
    list.push_back({SceneStep::handlers, SceneStep::items});
    // Restoring calls the group handlers too.
    list.push_back({SceneStep::group_handlers, SceneStep::items});
    // The backdrop goes under the scene plane, which must exist to carry the layout.
    list.push_back({SceneStep::plane, SceneStep::backdrop});
    // Together with the next line and the plane rule above, this forces plane, backdrop,
    // plane_attach and layout in that order.
    list.push_back({SceneStep::backdrop, SceneStep::plane_attach});
    list.push_back({SceneStep::plane_attach, SceneStep::layout});
    return list;
}

} // namespace

// A copy of all_steps, so it holds exactly the common steps in the array's order and none of the
// scene's own.
std::vector<SceneStep> standard_scene_order()
{
    return std::vector<SceneStep>(std::begin(all_steps), std::end(all_steps));
}

const char* scene_step_name(SceneStep step)
{
    switch (step) {
    case SceneStep::music:
        return "music";
    case SceneStep::base_build:
        return "base build";
    case SceneStep::plane:
        return "plane";
    case SceneStep::layout:
        return "layout";
    case SceneStep::plane_size:
        return "plane size";
    case SceneStep::input_off:
        return "input off";
    case SceneStep::ambient_animation:
        return "ambient animation";
    case SceneStep::scripted_animations:
        return "scripted animations";
    case SceneStep::item_fragments:
        return "item fragments";
    case SceneStep::plane_position:
        return "plane position";
    case SceneStep::panning:
        return "panning";
    case SceneStep::start_end:
        return "start end";
    case SceneStep::handlers:
        return "handlers";
    case SceneStep::opening_scroll:
        return "opening scroll";
    case SceneStep::sound_sources:
        return "sound sources";
    case SceneStep::items:
        return "items";
    case SceneStep::group_handlers:
        return "group handlers";
    case SceneStep::backdrop:
        return "backdrop";
    case SceneStep::plane_attach:
        return "plane attach";
    }
    // Reached only by a value outside the enumerators, since the switch has a case for each one.
    return "?";
}

std::string check_scene_order(const std::vector<SceneStep>& order)
{
    std::map<SceneStep, size_t> position;
    for (size_t i = 0; i < order.size(); ++i) {
        // emplace fails for a step already seen, so repeats are reported before any missing step.
        if (!position.emplace(order[i], i).second) {
            return std::string(scene_step_name(order[i])) + " runs twice";
        }
    }
    for (const SceneStep step : all_steps) {
        if (position.count(step) == 0) {
            return std::string(scene_step_name(step)) + " is missing";
        }
    }
    // A backdrop without the plane's late attaching would leave the scene
    // unshown; the attaching alone would put nothing under it.
    const bool backdrop = position.count(SceneStep::backdrop) != 0;
    // Fails when exactly one of the pair is present; an order with a backdrop but no plane_attach
    // gets "plane attach is missing".
    if (backdrop != (position.count(SceneStep::plane_attach) != 0)) {
        return std::string(scene_step_name(backdrop ? SceneStep::plane_attach : SceneStep::backdrop)) + " is missing";
    }
    for (const Rule& rule : rules()) {
        const auto before = position.find(rule.before);
        const auto after = position.find(rule.after);
        // A rule naming an absent optional step is skipped. Rules are tested in list order: an
        // order with items before handlers gets "handlers must come before items".
        if (before != position.end() && after != position.end() && before->second > after->second) {
            return std::string(scene_step_name(rule.before)) + " must come before " + scene_step_name(rule.after);
        }
    }
    return std::string();
}

} // namespace kq::ho_game
