#pragma once

#include <memory>
#include <string>
#include <vector>

namespace kq::user_interface {
class BaseControl;
}

namespace kq::ho_game {

class SoundSource;

// The sound sources of one scene: they fade in and out together and follow
// the scene plane's position.
class SoundSourcesContainer
{
public:
    explicit SoundSourcesContainer(const std::shared_ptr<user_interface::BaseControl>& scene_plane);
    ~SoundSourcesContainer();

    SoundSourcesContainer(const SoundSourcesContainer&) = delete;
    SoundSourcesContainer& operator=(const SoundSourcesContainer&) = delete;

    void update(float dt);
    // Over one second from the volume reached now, so an interrupted fade goes on from where it was.
    void fade_to(float target);
    // The sources of that host fall silent for the rest of the level.
    void stop_host(const std::string& host_name);
    float volume() const;

    std::vector<std::shared_ptr<SoundSource>> m_sources;
    float m_from_volume = 0.0f;
    float m_to_volume = 0.0f;
    float m_fade_time = 0.0f;
    float m_fade_duration = 1.0f;
    std::shared_ptr<user_interface::BaseControl> m_scene_plane;
};

} // namespace kq::ho_game
