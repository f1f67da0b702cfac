#pragma once

#include "kq/sound_system_dx8_pc/WaveFormat.h"

namespace kq::sound_system_dx8_pc {

// The PCM a sound buffer accepts: 8 or 16 bits, one or two channels, whole
// frames (block align = channels x bits / 8), and a rate a buffer can play.
constexpr uint32_t min_sound_frequency = 100;
constexpr uint32_t max_sound_frequency = 200000;

inline bool is_playable_pcm(const WaveFormat& format)
{
    return format.m_format_tag == wave_format_pcm && (format.m_channels == 1 || format.m_channels == 2) &&
           (format.m_bits_per_sample == 8 || format.m_bits_per_sample == 16) &&
           format.m_block_align == format.m_channels * format.m_bits_per_sample / 8 &&
           format.m_samples_per_second >= min_sound_frequency && format.m_samples_per_second <= max_sound_frequency;
}

} // namespace kq::sound_system_dx8_pc
