/*
 * Stores the listener's placement and the distance, Doppler and rolloff factors that the mixer
 * reads for 3D voices. Each setter and getter only copies values under the mixer's lock, so the
 * next mix sees a change whole. Nothing is validated: vectors and factors are kept as given.
 */
#include "kq/sound_system_dx8_pc/MixerListener.h"

#include "kq/sound_system_dx8_pc/Mixer.h"

namespace kq::sound_system_dx8_pc {

// Starts facing +z with +y up and every factor at 1; position and velocity keep Vector3's default
// construction.
MixerListener::MixerListener(Mixer& mixer)
    : m_mixer(mixer)
    , m_front(0.0f, 0.0f, 1.0f)
    , m_top(0.0f, 1.0f, 0.0f)
    , m_distance_factor(1.0f)
    , m_doppler_factor(1.0f)
    , m_rolloff_factor(1.0f)
{
}

void MixerListener::set_position(float x, float y, float z)
{
    // The mixer's lock() also brings clock-driven cursors up to date before the change.
    const auto lock = m_mixer.lock();
    m_position = mathematics::Vector3<float>(x, y, z);
}

void MixerListener::set_velocity(float x, float y, float z)
{
    const auto lock = m_mixer.lock();
    m_velocity = mathematics::Vector3<float>(x, y, z);
}

void MixerListener::set_orientation(float front_x, float front_y, float front_z, float top_x, float top_y,
                                    float top_z)
{
    const auto lock = m_mixer.lock();
    m_front = mathematics::Vector3<float>(front_x, front_y, front_z);
    m_top = mathematics::Vector3<float>(top_x, top_y, top_z);
}

void MixerListener::set_distance_factor(float factor)
{
    const auto lock = m_mixer.lock();
    m_distance_factor = factor;
}

void MixerListener::set_doppler_factor(float factor)
{
    const auto lock = m_mixer.lock();
    m_doppler_factor = factor;
}

void MixerListener::set_rolloff_factor(float factor)
{
    const auto lock = m_mixer.lock();
    m_rolloff_factor = factor;
}

mathematics::Vector3<float> MixerListener::position() const
{
    const auto lock = m_mixer.lock();
    return m_position;
}

float MixerListener::rolloff_factor() const
{
    const auto lock = m_mixer.lock();
    return m_rolloff_factor;
}

} // namespace kq::sound_system_dx8_pc
