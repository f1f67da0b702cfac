#pragma once

#include <cstdint>

namespace kq::sound_system_dx8_pc {

constexpr uint16_t wave_format_pcm = 1;

// The PCM format of a sound, field for field the platform's wave format record.
struct WaveFormat
{
    uint16_t m_format_tag = 0;
    uint16_t m_channels = 0;
    uint32_t m_samples_per_second = 0;
    uint32_t m_average_bytes_per_second = 0;
    uint16_t m_block_align = 0;
    uint16_t m_bits_per_sample = 0;
    uint16_t m_extra_size = 0;
};

} // namespace kq::sound_system_dx8_pc
