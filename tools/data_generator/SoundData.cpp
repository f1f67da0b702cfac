/*
 * Synthesises sine test tones and stores them in the main archive under "sounds/", as Ogg Vorbis
 * or as PCM WAV. sound_tones lists every tone, and tone_samples turns one tone into interleaved
 * float samples. Both encoders consume those samples. add_sounds picks the encoder by the name's
 * suffix: ".ogg" names are Vorbis-encoded, and all others are written as WAV.
 */
#include "SoundData.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <vorbis/vorbisenc.h>

#include "ResourceData.h"

namespace kq::data_generator {

namespace {

constexpr double pi = 3.14159265358979323846;
// This fixed serial identifies the single logical stream in every Ogg page written.
constexpr int ogg_serial_number = 0x4B51534E;

// Little-endian, as the RIFF header and 16-bit PCM samples require.
void put16(std::string& out, uint16_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

void put32(std::string& out, uint32_t value)
{
    put16(out, static_cast<uint16_t>(value & 0xFFFF));
    put16(out, static_cast<uint16_t>(value >> 16));
}

bool ends_with(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void append_page(std::string& out, const ogg_page& page)
{
    // An Ogg page is its header bytes immediately followed by its body bytes.
    out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

} // namespace

const std::vector<ToneLayout>& sound_tones()
{
    static const std::vector<ToneLayout> tones = {
        // One second of mono at 22050 Hz: memory and streamed, one-shot and looped.
        {"tone_22050_mono.ogg", 22050, 1, 16, 1.0, 440.0},
        // Shorter than one streamed chunk.
        {"click_22050_mono.ogg", 22050, 1, 16, 0.25, 880.0},
        // Music: ten seconds of stereo, streamed through many refills.
        {"music_22050_stereo.ogg", 22050, 2, 16, 10.0, 330.0},
        // The click of every button and dialog answer.
        {"button_0.ogg", 22050, 1, 16, 0.1, 660.0},
        // The completion dialogs' tune, played once.
        {"win_theme.ogg", 22050, 2, 16, 2.0, 523.25},
        // A hint used, and a hint recharged.
        {"hint_0.ogg", 22050, 1, 16, 0.2, 784.0},
        {"hint_ready_0.ogg", 22050, 1, 16, 0.3, 988.0},
        // The menus' music.
        {"menu_theme.ogg", 22050, 2, 16, 4.0, 220.0, true},
        {"tone_22050_mono.wav", 22050, 1, 16, 1.0, 440.0},
        {"tone_11025_stereo_8bit.wav", 11025, 2, 8, 0.5, 550.0},
        // A valid header with no samples.
        {"blank.wav", 22050, 1, 16, 0.0, 440.0},
    };
    return tones;
}

std::vector<float> tone_samples(const ToneLayout& tone)
{
    // Durations are rounded to whole frames: 0.25 s at 22050 Hz is 5512.5, which rounds to 5513,
    // and 0 s gives an empty tone.
    const size_t frames = static_cast<size_t>(std::lround(tone.m_seconds * tone.m_rate));
    if (tone.m_loops) {
        // The fifth above (1.5 f) must also end on a whole period.
        const double periods = tone.m_frequency * 0.5 * tone.m_seconds;
        if (periods != std::floor(periods)) {
            throw std::runtime_error(std::string("looped tone without whole periods: ") + tone.m_name);
        }
    }
    // A 10 ms ramp (220.5 frames at 22050 Hz) at each end of one-shot tones starts and ends them
    // at zero. Looped tones skip it so the loop seam has no dip.
    const double fade = 0.01 * tone.m_rate;
    std::vector<float> samples(frames * tone.m_channels);
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / tone.m_rate;
        const double envelope =
            tone.m_loops ? 1.0 : std::min({1.0, static_cast<double>(i) / fade, static_cast<double>(frames - i) / fade});
        for (uint16_t c = 0; c < tone.m_channels; ++c) {
            // Channel 0 plays the base frequency and every other channel a fifth above. The
            // amplitude is 0.5, so samples stay within -0.5 to 0.5.
            const double frequency = tone.m_frequency * (c == 0 ? 1.0 : 1.5);
            samples[i * tone.m_channels + c] = static_cast<float>(0.5 * envelope * std::sin(2.0 * pi * frequency * t));
        }
    }
    return samples;
}

std::string encode_ogg_vorbis(const ToneLayout& tone)
{
    vorbis_info info;
    vorbis_info_init(&info);
    // VBR at quality 0.3. On refusal only the info has been initialised, so it alone is cleared
    // before throwing.
    if (vorbis_encode_init_vbr(&info, tone.m_channels, static_cast<long>(tone.m_rate), 0.3f) != 0) {
        vorbis_info_clear(&info);
        throw std::runtime_error(std::string("vorbis encoder refused ") + tone.m_name);
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, ogg_serial_number);

    std::string out;
    ogg_page page;
    {
        ogg_packet identification;
        ogg_packet comments;
        ogg_packet codebooks;
        // The three Vorbis header packets must enter the stream before any audio packet.
        vorbis_analysis_headerout(&dsp, &comment, &identification, &comments, &codebooks);
        ogg_stream_packetin(&stream, &identification);
        ogg_stream_packetin(&stream, &comments);
        ogg_stream_packetin(&stream, &codebooks);
        // The audio starts on a page of its own.
        while (ogg_stream_flush(&stream, &page) != 0) {
            append_page(out, page);
        }
    }

    const std::vector<float> samples = tone_samples(tone);
    const size_t frames = samples.size() / tone.m_channels;
    // Input is fed 1024 frames at a time. The encoder's buffer is one array per channel, so the
    // interleaved samples are split on copy.
    constexpr size_t block_frames = 1024;
    size_t written = 0;
    bool end_of_stream = false;
    while (!end_of_stream) {
        // Once all frames are written, count becomes 0. A tone with no frames signals end of input
        // on the first pass.
        const size_t count = std::min(block_frames, frames - written);
        if (count != 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (size_t i = 0; i < count; ++i) {
                for (uint16_t c = 0; c < tone.m_channels; ++c) {
                    buffer[c][i] = samples[(written + i) * tone.m_channels + c];
                }
            }
            written += count;
        }
        // A count of 0 marks the end of the input; the last page follows.
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                // Paging stops at the end-of-stream page, which also ends the outer loop once the
                // last packets have been drained.
                while (!end_of_stream && ogg_stream_pageout(&stream, &page) != 0) {
                    append_page(out, page);
                    end_of_stream = ogg_page_eos(&page) != 0;
                }
            }
        }
    }

    // The encoder state is released in the reverse order of its initialisation.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

std::string encode_wave(const ToneLayout& tone)
{
    const std::vector<float> samples = tone_samples(tone);
    // Bytes per frame: 2 for mono 16-bit, and 2 for stereo 8-bit.
    const uint16_t block_align = static_cast<uint16_t>(tone.m_channels * tone.m_bits / 8);
    // samples holds every channel's values, so no further channel factor is needed. "blank.wav"
    // gets 0 here and is a bare 44-byte header.
    const uint32_t data_size = static_cast<uint32_t>(samples.size() * (tone.m_bits / 8));
    std::string out;
    out.append("RIFF");
    // The RIFF size counts everything after its own 8 bytes: 4 for "WAVE", 24 for the fmt chunk
    // and 8 for the data chunk header, plus the data.
    put32(out, 36 + data_size);
    out.append("WAVEfmt ");
    // A 16-byte fmt chunk with format tag 1, uncompressed PCM.
    put32(out, 16);
    put16(out, 1);
    put16(out, tone.m_channels);
    put32(out, tone.m_rate);
    put32(out, tone.m_rate * block_align);
    put16(out, block_align);
    put16(out, tone.m_bits);
    out.append("data");
    put32(out, data_size);
    for (const float sample : samples) {
        if (tone.m_bits == 8) {
            // 8-bit PCM is unsigned and centred on 128, while 16-bit is signed and stored
            // little-endian as its bit pattern.
            out.push_back(static_cast<char>(static_cast<uint8_t>(std::lround(128.0 + sample * 127.0))));
        } else {
            put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(sample * 32767.0))));
        }
    }
    return out;
}

void add_sounds(DataSet& data)
{
    for (const ToneLayout& tone : sound_tones()) {
        const std::string name = tone.m_name;
        // The archive path keeps the tone's full name, suffix included.
        const std::string bytes = ends_with(name, ".ogg") ? encode_ogg_vorbis(tone) : encode_wave(tone);
        data.add_archive_entry(main_archive, "sounds/" + name, bytes);
    }
}

} // namespace kq::data_generator
