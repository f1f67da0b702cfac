#pragma once

#include <cstdint>
#include <istream>

namespace kq::sound_system_dx8_pc {

// What a sound stream holds, told by its content.
enum SoundStreamFormat : uint8_t
{
    ssf_unknown = 0,
    ssf_riff_xwma = 1,
    ssf_riff_wave = 2,
    ssf_ogg_vorbis = 3,
};

// Leaves an Ogg Vorbis stream at its start, any other after the bytes it
// read; callers seek before they read.
SoundStreamFormat sniff_sound_format(std::istream& stream);

} // namespace kq::sound_system_dx8_pc
