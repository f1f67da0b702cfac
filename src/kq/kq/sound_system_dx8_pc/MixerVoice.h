#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kq/mathematics/Vector3.h"
#include "kq/sound_system_dx8_pc/WaveFormat.h"

namespace kq::sound_system_dx8_pc {

// The state of one mixer buffer as the mixer sees it. Every field is read and
// written only under the mixer's lock, except the bytes of the data, which
// belong to whoever locked that region (the mixer only reads around the play
// cursor, the streaming code only writes behind it).
struct MixerVoice
{
    // Shared by duplicates; held here so the data lives while it is mixed.
    std::shared_ptr<std::vector<uint8_t>> m_data;
    WaveFormat m_format;
    uint32_t m_flags = 0;
    // Whole sample frames in the data.
    uint32_t m_frames = 0;
    // Play cursor in frames, 32.32 fixed point; advanced by m_step per output frame.
    uint64_t m_position = 0;
    uint64_t m_step = 0;
    bool m_playing = false;
    bool m_looping = false;
    int32_t m_volume = 0;
    int32_t m_pan = 0;
    // 3D emitter.
    mathematics::Vector3<float> m_3d_position;
    mathematics::Vector3<float> m_3d_velocity;
    float m_min_distance = 1.0f;
    float m_max_distance = 1.0f;
    uint32_t m_3d_mode = 0;
    uint32_t m_cone_inside_angle = 360;
    uint32_t m_cone_outside_angle = 360;
    mathematics::Vector3<float> m_cone_orientation{0.0f, 0.0f, 1.0f};
    int32_t m_cone_outside_volume = 0;
};

} // namespace kq::sound_system_dx8_pc
