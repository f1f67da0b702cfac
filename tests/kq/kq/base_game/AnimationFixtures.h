#pragma once

// Building blocks of the animation tests: tracks and transforms made in code,
// and files in memory with the animation context and fake effect sounds as
// the current resource context manager.

#include <memory>
#include <sstream>
#include <string>

#include "kq/base_game/Animation.h"
#include "kq/base_game/AnimationResourceContext.h"
#include "kq/base_game/HierarchyAnimationTrack.h"
#include "kq/kq/resource_manager/FakeResourceStreamManager.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "support/FakeSound2D.h"

namespace kq::base_game::testing {

using Track = HierarchyAnimationTrack;
using TrackPtr = std::shared_ptr<HierarchyAnimationTrack>;
using Matrix = HierarchyAnimationTrack::Matrix;
using Color = HierarchyAnimationTrack::Color;

inline TrackPtr make_track(const std::string& name, float own_life_time = 0.0f)
{
    auto track = std::make_shared<Track>();
    track->m_name = name;
    track->m_own_life_time = own_life_time;
    return track;
}

inline Matrix translation(float x, float y)
{
    return Matrix(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, 0, 1);
}

inline Matrix scaling(float s)
{
    return Matrix(s, 0, 0, 0, 0, s, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
}

// The binary file of an animation, as the generator and the context write it.
inline std::string binary_file(Animation& animation)
{
    std::ostringstream out(std::ios::binary);
    animation.save(out);
    return out.str();
}

// Animation files and the sound files "click.ogg" and "chime.ogg" in memory;
// sounds are fakes that record into m_log.
class AnimationFiles
{
public:
    AnimationFiles()
    {
        m_files->put("rt_sound_2d", "click.ogg", "x");
        m_files->put("rt_sound_2d", "chime.ogg", "x");
        m_sounds = std::make_shared<kq::test::FakeSoundContext>(m_files, m_log);
        auto& contexts = m_manager->contexts();
        contexts["rt_sound_2d"] = m_sounds;
        const auto animations = std::make_shared<AnimationResourceContext>(m_files);
        contexts["rt_layered_animation"] = animations;
        contexts["rt_xml_layered_animation"] = animations;
        resource_manager::ResourceContextManager::set_current(m_manager);
    }

    ~AnimationFiles() { resource_manager::ResourceContextManager::set_current(nullptr); }

    AnimationFiles(const AnimationFiles&) = delete;
    AnimationFiles& operator=(const AnimationFiles&) = delete;

    void put(const std::string& name, Animation& animation)
    {
        m_files->put("rt_layered_animation", name, binary_file(animation));
    }

    bool sound_cached(const std::string& name) const
    {
        return m_sounds->is_cached(resource_manager::ResourceID("rt_sound_2d", name, 0));
    }

    std::shared_ptr<resource_manager::testing::FakeResourceStreamManager> m_files =
        std::make_shared<resource_manager::testing::FakeResourceStreamManager>();
    std::shared_ptr<kq::test::SoundLog> m_log = std::make_shared<kq::test::SoundLog>();
    std::shared_ptr<kq::test::FakeSoundContext> m_sounds;
    std::shared_ptr<resource_manager::ResourceContextManager> m_manager =
        std::make_shared<resource_manager::ResourceContextManager>(m_files);
};

} // namespace kq::base_game::testing
