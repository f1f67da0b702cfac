#include "kq/sound_system_dx8_pc/SoundStreamFormat.h"

#include <cstring>
#include <memory>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include "kq/sound_system_dx8_pc/OggCallbacks.h"

namespace kq::sound_system_dx8_pc {

namespace {

void rewind(std::istream& stream)
{
    stream.clear();
    stream.seekg(0, std::ios::beg);
}

// A short read compares as a mismatch.
bool read_matches(std::istream& stream, const char* expected, size_t length)
{
    char bytes[8] = {};
    stream.read(bytes, static_cast<std::streamsize>(length));
    return static_cast<size_t>(stream.gcount()) == length && std::memcmp(bytes, expected, length) == 0;
}

} // namespace

SoundStreamFormat sniff_sound_format(std::istream& stream)
{
    rewind(stream);
    // The probe runs without the decoder lock: its state is its own. Only the
    // headers: the loader's open sets the decoder up once, after it.
    auto file = std::make_unique<OggVorbis_File>();
    std::memset(file.get(), 0, sizeof(OggVorbis_File));
    const bool is_ogg = ogg_test_stream(file.get(), stream) == 0;
    ov_clear(file.get());
    rewind(stream);
    if (is_ogg) {
        return ssf_ogg_vorbis;
    }
    if (!read_matches(stream, "RIFF", 4)) {
        return ssf_unknown;
    }
    char riff_size[4];
    stream.read(riff_size, 4);
    char form[8] = {};
    stream.read(form, 8);
    if (stream.gcount() != 8) {
        return ssf_unknown;
    }
    if (std::memcmp(form, "XWMAfmt ", 8) == 0) {
        return ssf_riff_xwma;
    }
    if (std::memcmp(form, "WAVEfmt ", 8) == 0) {
        return ssf_riff_wave;
    }
    return ssf_unknown;
}

} // namespace kq::sound_system_dx8_pc
