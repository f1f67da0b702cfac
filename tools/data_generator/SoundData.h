#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DataSet.h"

namespace kq::data_generator {

// One generated sound: a tone of the given length and layout.
struct ToneLayout
{
    const char* m_name;
    uint32_t m_rate;
    uint16_t m_channels;
    uint16_t m_bits;   // WAVE only (Ogg Vorbis decodes to 16 bits)
    double m_seconds;
    double m_frequency; // Hz of the tone; the right channel a fifth above
    // Whole periods on both channels and no fades, so it loops without a seam.
    bool m_loops = false;
};

// The sounds the engine and its tests ask for, in the archive's "sounds" folder.
const std::vector<ToneLayout>& sound_tones();

// Interleaved samples in -1..1 of a tone's tone: a sine with a short fade in
// and out, so a loop or a cut is audible and a position can be told apart.
std::vector<float> tone_samples(const ToneLayout& tone);

// Ogg Vorbis with libvorbisenc, with a fixed stream serial number so the
// bytes are the same on every run.
std::string encode_ogg_vorbis(const ToneLayout& tone);
// A canonical 44-byte-header PCM WAVE file.
std::string encode_wave(const ToneLayout& tone);

void add_sounds(DataSet& data);

} // namespace kq::data_generator
