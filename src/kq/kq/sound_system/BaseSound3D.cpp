/*
 * Holds a 3D sound's stored values under its own mutex and forwards playback to the
 * implementation. Each setter writes one stored field inside a short lock scope, then calls the
 * matching apply virtual after the lock is released. The apply operation reads the stored value
 * under the lock again. Because std::mutex is not recursive, keeping the lock held across the
 * apply call would deadlock the thread. When two threads set the same value, the later store is
 * what both apply calls read, so the voice ends on it. Each getter copies its field under the
 * lock.
 */
#include "kq/sound_system/BaseSound3D.h"

namespace kq::sound_system {

KQ_TYPE_ID_DEFINE(BaseSound3D)

BaseSound3D::BaseSound3D(BaseSoundDevice* device)
    : m_device(device)
    , m_streamed(false)
    , m_looped(false)
{
}

BaseSound3D::~BaseSound3D() = default;

void BaseSound3D::load(std::istream& /*stream*/)
{
}

void BaseSound3D::save(std::ostream& /*stream*/)
{
}

void BaseSound3D::create(const std::shared_ptr<std::istream>& stream, bool streamed)
{
    // Stored before do_create so the implementation knows whether to stream.
    m_streamed = streamed;
    do_create(stream);
}

void BaseSound3D::play(bool looped)
{
    // Stored before do_play so the voice starts with the right looping.
    m_looped = looped;
    do_play();
}

void BaseSound3D::stop()
{
    do_stop();
}

void BaseSound3D::update()
{
    do_update();
}

float BaseSound3D::duration()
{
    return do_duration();
}

void BaseSound3D::set_volume(float volume)
{
    {
        // Inner scope: the lock is dropped before apply_volume takes it again.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stored.m_volume = volume;
    }
    apply_volume();
}

void BaseSound3D::set_position(const mathematics::Vector3<float>& position)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stored.m_position = position;
    }
    apply_position();
}

void BaseSound3D::set_velocity(const mathematics::Vector3<float>& velocity)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stored.m_velocity = velocity;
    }
    apply_velocity();
}

void BaseSound3D::set_cone(const SoundCone& cone)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stored.m_cone = cone;
    }
    apply_cone();
}

void BaseSound3D::set_min_distance(float distance)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stored.m_min_distance = distance;
    }
    apply_min_distance();
}

void BaseSound3D::set_max_distance(float distance)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stored.m_max_distance = distance;
    }
    apply_max_distance();
}

// Gives the stored value, which need not match the voice if apply has not run yet.
float BaseSound3D::volume() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stored.m_volume;
}

float BaseSound3D::min_distance() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stored.m_min_distance;
}

float BaseSound3D::max_distance() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stored.m_max_distance;
}

mathematics::Vector3<float> BaseSound3D::position() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stored.m_position;
}

mathematics::Vector3<float> BaseSound3D::velocity() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stored.m_velocity;
}

SoundCone BaseSound3D::cone() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stored.m_cone;
}

} // namespace kq::sound_system
