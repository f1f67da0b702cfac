#pragma once

#include <cstdint>

#include "kq/sound_system_dx8_pc/WaveFormat.h"

namespace kq::sound_system_dx8_pc {

// Capability flags of a mixer buffer, with the platform's values.
constexpr uint32_t sbc_ctrl_3d = 0x10;
constexpr uint32_t sbc_ctrl_frequency = 0x20;
constexpr uint32_t sbc_ctrl_pan = 0x40;
constexpr uint32_t sbc_ctrl_volume = 0x80;
constexpr uint32_t sbc_get_current_position_2 = 0x10000;
constexpr uint32_t sbc_mute_3d_at_max_distance = 0x20000;

// Play flag: wrap at the end instead of stopping.
constexpr uint32_t sbp_looping = 1;

// Volume and pan in hundredths of a decibel.
constexpr int32_t sound_volume_min = -10000;
constexpr int32_t sound_volume_max = 0;
constexpr int32_t sound_pan_left = -10000;
constexpr int32_t sound_pan_right = 10000;

// Buffer sizes a mixer accepts, in bytes.
constexpr uint32_t sound_buffer_min_bytes = 4;
constexpr uint32_t sound_buffer_max_bytes = 0x0FFFFFFF;

// 3D processing modes.
constexpr uint32_t sound_3d_mode_normal = 0;
constexpr uint32_t sound_3d_mode_head_relative = 1;
constexpr uint32_t sound_3d_mode_disable = 2;

// Distances a 3D buffer starts with, before any setter runs.
constexpr float sound_3d_default_min_distance = 1.0f;
constexpr float sound_3d_default_max_distance = 1000000000.0f;

// What a mixer buffer is made from.
struct SoundBufferDescription
{
    uint32_t m_flags = 0;
    uint32_t m_bytes = 0;
    WaveFormat m_format;
};

} // namespace kq::sound_system_dx8_pc
