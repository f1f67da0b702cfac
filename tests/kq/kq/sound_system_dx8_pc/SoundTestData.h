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

// The pages of an Ogg stream in order, each with its header; whatever
// follows the last whole page is left out.
inline std::vector<std::string> ogg_pages(const std::string& bytes)
{
    std::vector<std::string> pages;
    size_t at = 0;
    while (at + 27 <= bytes.size() && bytes.compare(at, 4, "OggS") == 0) {
        const size_t segments = static_cast<uint8_t>(bytes[at + 26]);
        size_t size = 27 + segments;
        if (at + size > bytes.size()) {
            break;
        }
        for (size_t i = 0; i < segments; ++i) {
            size += static_cast<uint8_t>(bytes[at + 27 + i]);
        }
        if (at + size > bytes.size()) {
            break;
        }
        pages.push_back(bytes.substr(at, size));
        at += size;
    }
    return pages;
}

// Sets a page's granule position (for Vorbis, the sample frames up to the
// page's end) and makes its checksum right again.
inline void set_ogg_granule_position(std::string& page, uint64_t granule)
{
    for (size_t i = 0; i < 8; ++i) {
        page[6 + i] = static_cast<char>(granule >> (8 * i));
    }
    // Ogg's CRC-32 (polynomial 0x04C11DB7, not reflected, starting at 0) over
    // the page with the checksum field zeroed.
    for (size_t i = 0; i < 4; ++i) {
        page[22 + i] = 0;
    }
    uint32_t crc = 0;
    for (const char c : page) {
        crc ^= static_cast<uint32_t>(static_cast<uint8_t>(c)) << 24;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
        }
    }
    for (size_t i = 0; i < 4; ++i) {
        page[22 + i] = static_cast<char>(crc >> (8 * i));
    }
}

// A generated Ogg Vorbis sound whose last page claims frames sample frames;
// the data itself stays as it was.
inline std::string ogg_claiming(const std::string& name, uint64_t frames)
{
    std::vector<std::string> pages = ogg_pages(generated_sound(name));
    std::string out;
    if (pages.empty()) {
        return out;
    }
    set_ogg_granule_position(pages.back(), frames);
    for (const std::string& page : pages) {
        out += page;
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
