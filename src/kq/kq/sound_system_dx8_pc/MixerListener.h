#pragma once

#include <mutex>

#include "kq/mathematics/Vector3.h"

namespace kq::sound_system_dx8_pc {

class Mixer;

// The hearer of a mixer's 3D buffers. Changes take effect with the next
// mixed frame. Owned by its mixer; every operation takes the mixer's lock.
class MixerListener
{
public:
    explicit MixerListener(Mixer& mixer);

    void set_position(float x, float y, float z);
    void set_velocity(float x, float y, float z);
    void set_orientation(float front_x, float front_y, float front_z, float top_x, float top_y, float top_z);
    void set_distance_factor(float factor);
    void set_doppler_factor(float factor);
    void set_rolloff_factor(float factor);

    mathematics::Vector3<float> position() const;
    float rolloff_factor() const;

private:
    friend class Mixer;

    Mixer& m_mixer;
    // Guarded by the mixer's lock.
    mathematics::Vector3<float> m_position;
    mathematics::Vector3<float> m_velocity;
    mathematics::Vector3<float> m_front;
    mathematics::Vector3<float> m_top;
    float m_distance_factor;
    float m_doppler_factor;
    float m_rolloff_factor;
};

} // namespace kq::sound_system_dx8_pc
