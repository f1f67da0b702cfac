#pragma once

#include <cstdint>

#include "kq/mathematics/Vector3.h"

namespace kq::sound_system {

// The directional cone of a 3D sound. Nothing in the game sets it.
struct SoundCone
{
    float m_inside_angle = 360.0f;
    float m_outside_angle = 360.0f;
    mathematics::Vector3<float> m_orientation{0.0f, 0.0f, 1.0f};
    // Hundredths of a decibel.
    int32_t m_outside_volume = 0;
};

} // namespace kq::sound_system
