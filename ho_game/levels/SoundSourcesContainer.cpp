/*
 * Groups the sound sources of one scene so that they fade together and follow the scene plane as
 * it pans. update moves the shared fade forward, then passes the fade level and the plane's
 * translation to every source. fade_to starts a new one-second fade, and stop_host silences the
 * sources tied to one host layer.
 */
#include "ho_game/levels/SoundSourcesContainer.h"

#include <algorithm>

#include "ho_game/levels/SoundSource.h"
#include "kq/user_interface/BaseControl.h"

namespace kq::ho_game {

SoundSourcesContainer::SoundSourcesContainer(const std::shared_ptr<user_interface::BaseControl>& scene_plane)
    : m_scene_plane(scene_plane)
{
}

SoundSourcesContainer::~SoundSourcesContainer() = default;

float SoundSourcesContainer::volume() const
{
    // Linear between the two fade levels: fading from 0 to 1 and a quarter of the way through
    // gives 0.25.
    return m_from_volume + (m_to_volume - m_from_volume) * m_fade_time / m_fade_duration;
}

void SoundSourcesContainer::update(float dt)
{
    // Fade time is clamped, so a finished fade stays at its target.
    m_fade_time = std::min(m_fade_time + dt, m_fade_duration);
    const float level = volume();
    mathematics::Vector2<float> offset;
    if (m_scene_plane) {
        // Without a scene plane the pan offset stays zero.
        offset = {m_scene_plane->local_transform().e41, m_scene_plane->local_transform().e42};
    }
    for (const std::shared_ptr<SoundSource>& source : m_sources) {
        source->update(dt, level, offset);
    }
}

void SoundSourcesContainer::fade_to(float target)
{
    // The current level is taken before the time is reset, so a new fade has no jump.
    m_from_volume = volume();
    m_fade_time = 0.0f;
    m_fade_duration = 1.0f;
    m_to_volume = target;
}

void SoundSourcesContainer::stop_host(const std::string& host_name)
{
    for (const std::shared_ptr<SoundSource>& source : m_sources) {
        // Every source whose host name matches is stopped, not just the first.
        if (source->m_host_name == host_name) {
            source->stop();
        }
    }
}

} // namespace kq::ho_game
