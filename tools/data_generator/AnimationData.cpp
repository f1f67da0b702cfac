#include "AnimationData.h"

#include <memory>
#include <sstream>
#include <string>

#include "kq/base_game/Animation.h"
#include "kq/base_game/GameResourceTypes.h"
#include "kq/base_game/HierarchyAnimationTrack.h"

namespace kq::data_generator {

namespace {

using base_game::Animation;
using base_game::HierarchyAnimationTrack;

// A highlight: one track, white from transparent to opaque in equal steps
// (colour keys hold until the next one).
struct Fade
{
    const char* m_animation;
    const char* m_track;
    float m_seconds;
    int m_steps;
};

const Fade fades[] = {
    {"main_menu_on_mouse_over", "control", 0.3f, 6},
    {"new_main_menu_on_mouse_over", "control", 0.25f, 5},
};

// A track that keeps its control where it is and visible.
std::shared_ptr<HierarchyAnimationTrack> still_track(const std::string& name)
{
    auto track = std::make_shared<HierarchyAnimationTrack>();
    track->m_name = name;
    track->m_transformation.add_key(HierarchyAnimationTrack::Matrix(1.0f), 0.0f);
    track->m_visibility.add_key(true, 0.0f);
    return track;
}

std::shared_ptr<Animation> fade_animation(const Fade& fade)
{
    auto track = still_track(fade.m_track);
    for (int step = 0; step <= fade.m_steps; ++step) {
        const float part = float(step) / float(fade.m_steps);
        track->add_diffuse_key(HierarchyAnimationTrack::Color(1, 1, 1, part), fade.m_seconds * part);
    }
    auto animation = std::make_shared<Animation>();
    animation->m_tracks.push_back(track);
    return animation;
}

void add_animation(DataSet& data, const std::string& name, Animation& animation)
{
    animation.set_id(resource_manager::ResourceID(base_game::rt_layered_animation_id(), name, 0));
    std::ostringstream out(std::ios::binary);
    animation.save(out);
    data.add_file("data/animations/" + name, out.str());
}

} // namespace

void add_animations(DataSet& data)
{
    for (const Fade& fade : fades) {
        add_animation(data, fade.m_animation, *fade_animation(fade));
    }
}

} // namespace kq::data_generator
