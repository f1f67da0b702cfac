#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ho_game/scenes/SceneRow.h"
#include "ho_game/scenes/SoundForm.h"

// Small builders and lists the scene rows share.
namespace kq::ho_game::scene_row_parts {

// A sound's form, to name what differs from the usual.
inline SoundForm sound(std::string host, std::vector<std::string> files)
{
    return SoundForm(std::move(host), std::move(files));
}

SceneHandlerRow handler(const std::string& key, const std::string& animation, const std::string& marker,
                        SceneHandlerRow::Form form);

SceneAnimationRow scripted(const std::string& animation, const std::string& screen_name,
                           std::vector<std::pair<std::string, std::string>> bindings);

// A scripted animation bound to every layer of the plane.
SceneAnimationRow every_layer(const std::string& animation, const std::string& screen_name);

// The animation starts again from the marker (from time 0 without one).
SceneThen restart(const std::string& animation, const std::string& marker);

// No tickets in these scenes: free play picks and hides nothing else, the
// story adds at most one group after "default".
SceneItemPolicy items_without_tickets(bool has_freeplay, int32_t story_count, std::vector<SceneGroupRow> groups);

// The castle's fire, telephone, bell, radio and the noises behind its doors.
std::vector<SceneSoundRow> castle_sounds();

// A picture over the fixed leather backdrop: the scene plane goes into the
// level's plane only after the backdrop, so the picture covers it and takes
// the clicks first.
SceneRow picture_row(const std::string& layout, bool excludes_marks);

// The two Colombian forest scenes share their plane's animation and its right-end opening.
SceneRow colombia_forest_row(const std::string& layout);

// Build orders several scenes share. The plane placed and panned before
// its item fragments and animations:
std::vector<SceneStep> panned_first_order();
// The plane placed and panned first, then these steps in this order, then
// the opening scroll, the sounds and the items:
std::vector<SceneStep> panned_first_order(const std::vector<SceneStep>& after_panning);
// The standard order with the item fragments before the scripted animations.
std::vector<SceneStep> fragments_first_order();
// The order with the steps put just before the given one.
std::vector<SceneStep> inserted(std::vector<SceneStep> order, SceneStep before, const std::vector<SceneStep>& steps);

extern const std::vector<std::string> radio_sounds;
extern const std::vector<std::string> walkie_talkie_sounds;
extern const std::vector<std::string> cat_sounds;
extern const std::vector<std::string> common_input_off;
extern const std::vector<std::string> common_exclude;

} // namespace kq::ho_game::scene_row_parts
