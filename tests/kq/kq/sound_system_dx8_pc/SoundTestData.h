#pragma once

#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "kq/Exception.h"
#include "kq/file_system_pc/ExecutableFolder.h"
#include "kq/file_system_pc/PCZipFileSystem.h"
#include "kq/sound_system_dx8_pc/OggFileLoader.h"
#include "kq/system_tools/Utf8.h"

namespace kq::test {

// The bytes of a sound the generator wrote into the archive beside the tests.
inline std::string generated_sound(const std::string& name)
{
    static file_system_pc::PCZipFileSystem archives(file_system_pc::executable_folder() + L"data/");
    const std::shared_ptr<std::istream> in = archives.open_input(L"sounds/" + system_tools::from_utf8(name));
    if (!in) {
        return std::string();
    }
    return std::string(std::istreambuf_iterator<char>(*in), std::istreambuf_iterator<char>());
}

inline std::shared_ptr<std::istream> stream_of(const std::string& bytes)
{
    return std::make_shared<std::istringstream>(bytes);
}

// Every PCM byte of an Ogg Vorbis file, decoded in one go.
inline std::vector<uint8_t> decode_ogg(const std::string& bytes)
{
    sound_system_dx8_pc::OggFileLoader loader(stream_of(bytes));
    loader.open();
    std::vector<uint8_t> pcm(loader.data_size());
    uint32_t delivered = 0;
    loader.read(pcm.data(), static_cast<uint32_t>(pcm.size()), delivered);
    pcm.resize(delivered);
    return pcm;
}

inline void append16(std::string& out, uint16_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

inline void append32(std::string& out, uint32_t value)
{
    append16(out, static_cast<uint16_t>(value & 0xFFFF));
    append16(out, static_cast<uint16_t>(value >> 16));
}

// A RIFF chunk: tag, size, body, and the pad byte of an odd size.
inline std::string riff_chunk(const std::string& tag, const std::string& body, uint32_t claimed_size = UINT32_MAX)
{
    std::string out = tag;
    append32(out, claimed_size == UINT32_MAX ? static_cast<uint32_t>(body.size()) : claimed_size);
    out += body;
    if (body.size() % 2 != 0) {
        out.push_back('\0');
    }
    return out;
}

struct WaveFields
{
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint32_t average = 44100;
    uint16_t align = 2;
    uint16_t bits = 16;
};

inline std::string format_chunk(const WaveFields& f, const std::string& extra = std::string())
{
    std::string body;
    append16(body, f.tag);
    append16(body, f.channels);
    append32(body, f.rate);
    append32(body, f.average);
    append16(body, f.align);
    append16(body, f.bits);
    return riff_chunk("fmt ", body + extra);
}

// "RIFF", size, "WAVE", then the chunks as given.
inline std::string riff_wave(const std::string& chunks)
{
    std::string out = "RIFF";
    append32(out, static_cast<uint32_t>(4 + chunks.size()));
    return out + "WAVE" + chunks;
}

// 16-bit samples counting up from first, so every position is told apart.
inline std::string counting_samples(uint32_t count, int16_t first = 1)
{
    std::string out;
    for (uint32_t i = 0; i < count; ++i) {
        append16(out, static_cast<uint16_t>(static_cast<int16_t>(first + static_cast<int16_t>(i))));
    }
    return out;
}

// The text of the engine exception that fn throws; empty when it throws none.
inline std::string thrown_text(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const Exception& e) {
        const ExceptionMessage& m = e.message();
        return m.m_count >= 3 ? m.m_arguments[2].m_text : m.m_pattern;
    }
    return std::string();
}

} // namespace kq::test
