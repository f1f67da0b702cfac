/*
 * Generates the "menu_slide" layout and the "slide_up" layered animation used for screen
 * transitions. Each animated control is described by a list of Pose values: time, vertical offset,
 * alpha and visibility. add_run fills these lists with evenly spaced keys, and track_of turns them
 * into transformation, diffuse and visibility keys. All three lists share the time constants, so
 * the markers line up with key times. The band texture and layout go into the main archive; the
 * animation is written as a separate data file.
 */
#include "flow/TransitionData.h"

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ResourceData.h"
#include "TextureData.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/GameResourceTypes.h"
#include "kq/base_game/HierarchyAnimationTrack.h"
#include "kq/base_game/LevelDesc.h"

namespace kq::data_generator {

namespace {

using base_game::Animation;
using base_game::HierarchyAnimationTrack;

const char* const band_name = "slide_band";
constexpr int32_t design_width = 1024;
constexpr int32_t design_height = 768;
constexpr int32_t band_height = 24;

// Seconds on the animation's timeline. Segments are 0 to 0.5, 1 to 1.5 and 2 to 3, and each marker
// below sits on one of these times.
constexpr float slide_end = 0.5f;
constexpr float fade_in = 1.0f;
constexpr float fade_out = 1.5f;
constexpr float swap_start = 2.0f;
constexpr float swap_middle = 2.5f;
constexpr float swap_end = 3.0f;
// Keys per moving or fading part; colours hold from one key to the next.
constexpr int steps = 10;

// Where a track puts its control at one key.
struct Pose
{
    float m_time;
    float m_y;
    float m_alpha;
    bool m_visible;
};

using Poses = std::vector<Pose>;

// `steps` + 1 poses from `from` to `to` at even times: y moves linearly,
// alpha in held steps.
void add_run(Poses& poses, const Pose& from, const Pose& to)
{
    // Eleven keys including both ends. The slide run of "from", for example, puts step 3 at time
    // 0.15 and y = -230.4. Visibility takes the target's value only at the last step.
    for (int step = 0; step <= steps; ++step) {
        const float part = float(step) / float(steps);
        poses.push_back(Pose{from.m_time + (to.m_time - from.m_time) * part, from.m_y + (to.m_y - from.m_y) * part,
                             from.m_alpha + (to.m_alpha - from.m_alpha) * part, step == steps ? to.m_visible
                                                                                               : from.m_visible});
    }
}

std::shared_ptr<HierarchyAnimationTrack> track_of(const std::string& name, const Poses& poses)
{
    auto track = std::make_shared<HierarchyAnimationTrack>();
    track->m_name = name;
    for (const Pose& pose : poses) {
        HierarchyAnimationTrack::Matrix transform(1.0f);
        // Starting from an identity matrix, only e42 changes, so the control moves vertically by
        // m_y and x stays 0.
        transform.e42 = pose.m_y;
        track->m_transformation.add_key(transform, pose.m_time);
        // White diffuse leaves the colour alone, so only opacity changes between keys.
        track->add_diffuse_key(HierarchyAnimationTrack::Color(1, 1, 1, pose.m_alpha), pose.m_time);
        track->m_visibility.add_key(pose.m_visible, pose.m_time);
    }
    return track;
}

// The outgoing screen: up and out, then resting under the fade, then fading out.
Poses from_poses()
{
    const float h = float(design_height);
    Poses poses;
    add_run(poses, {0.0f, 0.0f, 1, true}, {slide_end, -h, 1, true});
    // The second run starts at fade_in with "from" back at 0, so it rests opaque through the fade.
    add_run(poses, {fade_in, 0.0f, 1, true}, {fade_out, 0.0f, 1, true});
    // Alpha falls from 1 to 0 over 2 to 2.5, and visibility turns off only at the final key, 2.5.
    add_run(poses, {swap_start, 0.0f, 1, true}, {swap_middle, 0.0f, 0, false});
    // A closing key keeps "from" hidden to the end of the timeline.
    poses.push_back({swap_end, 0.0f, 0, false});
    return poses;
}

// The incoming screen: up from below, then fading in, then hidden until it
// fades in after the outgoing one is gone.
Poses to_poses()
{
    const float h = float(design_height);
    Poses poses;
    add_run(poses, {0.0f, h, 1, true}, {slide_end, 0.0f, 1, true});
    add_run(poses, {fade_in, 0.0f, 0, true}, {fade_out, 0.0f, 1, true});
    // A single hidden key keeps "to" invisible while "from" fades out.
    poses.push_back({swap_start, 0.0f, 0, false});
    // From 2.5, "to" is visible at alpha 0 and ends opaque at 3, where the whole animation ends.
    add_run(poses, {swap_middle, 0.0f, 0, true}, {swap_end, 0.0f, 1, true});
    return poses;
}

// The band rides on the seam during the slide and is hidden afterwards.
Poses band_poses()
{
    const float h = float(design_height);
    // The band is centred on the seam: at time 0 the seam is at 768, so the band's top is at 756;
    // at 0.5 the seam is at 0 and the top is at -12.
    const float half = float(band_height) / 2.0f;
    Poses poses;
    add_run(poses, {0.0f, h - half, 1, true}, {slide_end, -half, 1, true});
    // Hidden keys at each later marker keep the band out of the fade and swap segments.
    for (const float time : {fade_in, fade_out, swap_start, swap_end}) {
        poses.push_back({time, 0.0f, 1, false});
    }
    return poses;
}

void add_slide_animation(DataSet& data)
{
    Animation animation;
    animation.m_tracks.push_back(track_of(band_name, band_poses()));
    animation.m_tracks.push_back(track_of("from", from_poses()));
    animation.m_tracks.push_back(track_of("to", to_poses()));
    animation.add_marker(slide_end, "slide");
    animation.add_marker(fade_in, "fade_in");
    animation.add_marker(fade_out, "fade_out");
    animation.add_marker(swap_start, "swap_start");
    animation.add_marker(swap_end, "swap_end");
    // The ID's type and name identify this file as the "slide_up" layered animation.
    animation.set_id(resource_manager::ResourceID(base_game::rt_layered_animation_id(), "slide_up", 0));
    std::ostringstream out(std::ios::binary);
    animation.save(out);
    // Stored as a plain data file rather than an archive entry.
    data.add_file("data/animations/slide_up", out.str());
}

void add_slide_layout(DataSet& data)
{
    const std::string texture = std::string(band_name) + ".png";
    data.add_archive_entry(main_archive, "en_rd/textures/" + texture,
                           png_file(design_width, band_height, 3, [](int32_t, int32_t, uint8_t* p) {
                               p[0] = 230;
                               p[1] = 200;
                               p[2] = 120;
                           }));
    base_game::LevelDescItem band;
    band.m_name = band_name;
    // The band's rest position is the top strip; the "slide_band" track moves it vertically.
    band.m_bounds = {{0, 0}, {design_width, band_height}};
    band.m_texture_bounds = {{0, 0}, {design_width, band_height}};
    band.m_opacity = 255.0f;
    band.m_texture_resource = resource_manager::ResourceID("rt_texture", texture, 0);
    band.m_mask_resource = resource_manager::ResourceID("rt_selection_mask", "", 0);

    base_game::LevelDesc layout;
    layout.m_original_width = design_width;
    layout.m_original_height = design_height;
    layout.m_items.push_back(band);
    std::ostringstream out;
    layout.save(out);
    data.add_archive_entry(main_archive, "en_rd/level_descs/menu_slide", out.str());
}

} // namespace

void add_transitions(DataSet& data)
{
    add_slide_layout(data);
    add_slide_animation(data);
}

} // namespace kq::data_generator
