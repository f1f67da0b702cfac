/*
 * Runs a 3D sound on its SoundPlayback the way Sound2D does, but under the mutex the base class
 * provides. When the base class calls an apply operation, the matching stored 3D value is pushed
 * to the voice. Position, velocity, distances and cone go to voice_3d, which exists only after a
 * create with a mixer. Volume goes to voice 0.
 */
#include "kq/sound_system_dx8_pc/Sound3D.h"

#include "kq/Exception.h"
#include "kq/sound_system_dx8_pc/DX8SoundDevice.h"
#include "kq/sound_system_dx8_pc/MixerBuffer.h"
#include "kq/sound_system_dx8_pc/SoundLevels.h"

namespace kq::sound_system_dx8_pc {

Sound3D::Sound3D(sound_system::BaseSoundDevice* device, int32_t voice_count)
    : DXSound3D(device)
    , m_playback(__FILE__, voice_count, true)
{
}

// The playback releases the voices, which stops them.
Sound3D::~Sound3D() = default;

void Sound3D::do_create(const std::shared_ptr<std::istream>& stream)
{
    std::lock_guard<std::mutex> lock(mutex());
    const auto* device = dynamic_cast<const DX8SoundDevice*>(this->device());
    // Without a DX8SoundDevice the mixer is null and the sound stays without voices.
    m_playback.create(device != nullptr ? device->mixer() : nullptr, stream, is_streamed(), is_looped());
}

void Sound3D::do_play()
{
    std::lock_guard<std::mutex> lock(mutex());
    m_playback.play(is_looped());
}

void Sound3D::do_stop()
{
    std::lock_guard<std::mutex> lock(mutex());
    m_playback.stop(is_looped());
}

void Sound3D::pause()
{
    std::lock_guard<std::mutex> lock(mutex());
    m_playback.pause();
}

void Sound3D::do_update()
{
    std::lock_guard<std::mutex> lock(mutex());
    m_playback.update(is_looped());
}

float Sound3D::do_duration()
{
    std::lock_guard<std::mutex> lock(mutex());
    return m_playback.duration();
}

void Sound3D::apply_volume()
{
    std::lock_guard<std::mutex> lock(mutex());
    if (MixerBuffer* voice = m_playback.first_voice()) {
        // Converts the stored volume, not the voice's: 1 becomes 0 and 0 becomes -5000.
        voice->set_volume(volume_to_level(stored_values().m_volume));
    }
}

float Sound3D::volume()
{
    std::lock_guard<std::mutex> lock(mutex());
    int32_t level = 0;
    MixerBuffer* voice = m_playback.first_voice();
    // No voice, or a failed read, reports 0.
    if (voice == nullptr || !voice->get_volume(&level)) {
        return 0.0f;
    }
    return level_to_volume(level);
}

void Sound3D::apply_position()
{
    std::lock_guard<std::mutex> lock(mutex());
    // Without a 3D voice the stored position is left unapplied.
    if (MixerBuffer* voice = m_playback.voice_3d()) {
        const mathematics::Vector3<float>& p = stored_values().m_position;
        voice->set_3d_position(p.x, p.y, p.z);
    }
}

void Sound3D::apply_velocity()
{
    std::lock_guard<std::mutex> lock(mutex());
    if (MixerBuffer* voice = m_playback.voice_3d()) {
        const mathematics::Vector3<float>& v = stored_values().m_velocity;
        voice->set_3d_velocity(v.x, v.y, v.z);
    }
}

void Sound3D::apply_max_distance()
{
    std::lock_guard<std::mutex> lock(mutex());
    if (MixerBuffer* voice = m_playback.voice_3d()) {
        // The stored distance is passed on unchanged, with no conversion.
        voice->set_max_distance(stored_values().m_max_distance);
    }
}

void Sound3D::apply_min_distance()
{
    std::lock_guard<std::mutex> lock(mutex());
    if (MixerBuffer* voice = m_playback.voice_3d()) {
        voice->set_min_distance(stored_values().m_min_distance);
    }
}

void Sound3D::apply_cone()
{
    std::lock_guard<std::mutex> lock(mutex());
    if (MixerBuffer* voice = m_playback.voice_3d()) {
        const sound_system::SoundCone& c = stored_values().m_cone;
        // Angles become whole degrees, with negatives and non-numbers set to 0: 45.7 becomes 45.
        voice->set_cone_angles(truncate_angle(c.m_inside_angle), truncate_angle(c.m_outside_angle));
        voice->set_cone_orientation(c.m_orientation.x, c.m_orientation.y, c.m_orientation.z);
        // The outside volume goes on as stored, without volume_to_level.
        voice->set_cone_outside_volume(c.m_outside_volume);
    }
}

void Sound3D::apply_reverb_mix()
{
    KQ_THROW_NOT_IMPLEMENTED();
}

void Sound3D::apply_reverb_properties()
{
    KQ_THROW_NOT_IMPLEMENTED();
}

} // namespace kq::sound_system_dx8_pc
