#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kq/mathematics/Vector2.h"
#include "kq/mathematics/Vector3.h"

namespace kq::sound_system {
class BaseSound3D;
}
namespace kq::user_interface {
class BaseControl;
}

namespace kq::ho_game {

// An ambient sound from a place of a scene: it loops its one sound, or plays
// one of its sounds at random after a random pause, again and again. Its
// volume falls with the distance from the view's centre, which follows the
// panning.
class SoundSource
{
public:
    using Sounds = std::vector<std::shared_ptr<sound_system::BaseSound3D>>;

    // x is in the scene plane; with a host layer it is an offset from the
    // host's horizontal centre.
    SoundSource(const mathematics::Vector3<float>& position, Sounds sounds,
                const std::shared_ptr<user_interface::BaseControl>& host_layer, float min_distance, float max_distance,
                float min_pause, float max_pause);
    ~SoundSource();

    SoundSource(const SoundSource&) = delete;
    SoundSource& operator=(const SoundSource&) = delete;

    void update(float dt, float volume, const mathematics::Vector2<float>& pan_offset);
    void schedule_next();
    // Silent for good.
    void stop();

    // The listener stands at the view's centre, this far right of the screen's left edge.
    static constexpr float listener_x = 601.0f;

    Sounds m_sounds;
    mathematics::Vector3<float> m_position;
    float m_pause_left = -1.0f;
    float m_play_left = -1.0f;
    float m_min_distance;
    float m_max_distance;
    float m_min_pause;
    float m_max_pause;
    std::string m_host_name;
    bool m_is_active = true;
    std::shared_ptr<sound_system::BaseSound3D> m_current_sound;

private:
    void start(const std::shared_ptr<sound_system::BaseSound3D>& sound, bool looped);
};

} // namespace kq::ho_game
