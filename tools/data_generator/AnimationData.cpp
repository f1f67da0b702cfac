#include "AnimationData.h"

#include <memory>
#include <sstream>
#include <string>

#include "flow/LoadingScreenData.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/GameResourceTypes.h"
#include "kq/base_game/HierarchyAnimationTrack.h"

namespace kq::data_generator {

namespace {

using base_game::Animation;
using base_game::HierarchyAnimationTrack;

// A highlight: one track in equal steps (colour keys hold until the next
// one). A fade takes it from transparent to opaque white; a glow keeps it
// opaque and adds light, so what it lights shows at rest too (a player's
// name in the profiles' rows).
struct Fade
{
    const char* m_animation;
    const char* m_track;
    float m_seconds;
    int m_steps;
    float m_glow;
};

const Fade fades[] = {
    {"main_menu_on_mouse_over", "control", 0.3f, 6, 0.25f},
    {"new_main_menu_on_mouse_over", "control", 0.25f, 5, 0.0f},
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
        if (fade.m_glow > 0.0f) {
            const float light = fade.m_glow * part;
            const float time = fade.m_seconds * part;
            track->add_diffuse_key(HierarchyAnimationTrack::Color(1, 1, 1, 1), time);
            track->m_ambient_color.add_key(HierarchyAnimationTrack::Color(light, light, light, 0), time);
        } else {
            track->add_diffuse_key(HierarchyAnimationTrack::Color(1, 1, 1, part), fade.m_seconds * part);
        }
    }
    auto animation = std::make_shared<Animation>();
    animation->m_tracks.push_back(track);
    return animation;
}

// The loading bar over one second: block i appears at (i + 1) / 10 and
// stays, so a pose at progress p shows floor(10 p) blocks. Each track holds
// its block where the layout puts it.
std::shared_ptr<Animation> loading_animation()
{
    namespace ls = loading_screen;
    auto animation = std::make_shared<Animation>();
    for (int32_t i = 0; i < ls::block_count; ++i) {
        auto track = std::make_shared<HierarchyAnimationTrack>();
        track->m_name = ls::block_name(i);
        HierarchyAnimationTrack::Matrix place(1.0f);
        place.e41 = float(ls::block_left(i));
        place.e42 = float(ls::block_top);
        track->m_transformation.add_key(place, 0.0f);
        track->add_diffuse_key(HierarchyAnimationTrack::Color(1, 1, 1, 1), 0.0f);
        track->add_diffuse_key(HierarchyAnimationTrack::Color(1, 1, 1, 1), 1.0f);
        track->m_visibility.add_key(false, 0.0f);
        track->m_visibility.add_key(true, float(i + 1) / float(ls::block_count));
        animation->m_tracks.push_back(track);
    }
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
    add_animation(data, "loading_screen", *loading_animation());
}

} // namespace kq::data_generator
