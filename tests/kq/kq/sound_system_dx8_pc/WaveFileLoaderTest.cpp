/*
 * Feeds WaveFileLoader generated and hand-built RIFF WAVE files and checks what open() reports and
 * what read() delivers. The cases cover walking past other chunks, a data size clamped to the
 * stream and cut to whole frames, and a byte rate derived from the format. Any format that no
 * buffer plays ends in the same error text.
 */
#include <gtest/gtest.h>

#include "kq/kq/sound_system_dx8_pc/SoundTestData.h"
#include "kq/sound_system_dx8_pc/WaveFileLoader.h"

using namespace kq::sound_system_dx8_pc;
using namespace kq::test;

namespace {

// Reads up to count bytes in one call and trims the vector to what the loader delivered, so a
// short file gives a short result.
std::vector<uint8_t> read_all(BaseLoader& loader, uint32_t count)
{
    std::vector<uint8_t> bytes(count);
    uint32_t delivered = 0;
    loader.read(bytes.data(), count, delivered);
    bytes.resize(delivered);
    return bytes;
}

std::vector<uint8_t> bytes_of(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

} // namespace

TEST(WaveFileLoader, ReadsTheCanonicalFile)
{
    WaveFileLoader loader(stream_of(generated_sound("tone_22050_mono.wav")));
    loader.open();
    const WaveFormat& f = loader.format();
    EXPECT_EQ(f.m_format_tag, 1);
    EXPECT_EQ(f.m_channels, 1);
    EXPECT_EQ(f.m_samples_per_second, 22050u);
    EXPECT_EQ(f.m_average_bytes_per_second, 44100u);
    EXPECT_EQ(f.m_block_align, 2);
    EXPECT_EQ(f.m_bits_per_sample, 16);
    EXPECT_EQ(f.m_extra_size, 0);
    EXPECT_EQ(loader.data_size(), 44100u);
    EXPECT_EQ(loader.data_start(), 44u);
    EXPECT_EQ(loader.extra_size(), 0u);
    EXPECT_FLOAT_EQ(loader.duration(), 1.0f);
    // Asking for 50000 bytes yields only the 44100 data bytes, one second at 44100 bytes per
    // second.
    EXPECT_EQ(read_all(loader, 50000).size(), 44100u);
}

TEST(WaveFileLoader, WalksPastOtherChunksAndALongFormatChunk)
{
    const std::string samples = counting_samples(8);
    const std::string file = riff_wave(format_chunk(WaveFields(), std::string("\0\0", 2)) +
                                       riff_chunk("LIST", "odd") + riff_chunk("data", samples) +
                                       riff_chunk("id3 ", "trailing tag"));
    WaveFileLoader loader(stream_of(file));
    loader.open();
    EXPECT_EQ(loader.data_size(), samples.size());
    // 12 for the RIFF header, 26 for the fmt chunk (8 header, 16 fields, 2 extra), 12 for LIST
    // with its 3-byte body and pad byte, and 8 for the data chunk header.
    EXPECT_EQ(loader.data_start(), 12u + 26u + 12u + 8u);
    // Only the samples: neither header bytes before them nor the tag after.
    EXPECT_EQ(read_all(loader, 1000), bytes_of(samples));
    // After rewind, reading starts again at the first sample, not at the start of the stream.
    loader.rewind();
    EXPECT_EQ(read_all(loader, 4), bytes_of(samples.substr(0, 4)));
}

TEST(WaveFileLoader, ClampsAClaimedSizeToTheStreamAndReportsWhatItRead)
{
    const std::string samples = counting_samples(10);
    // The data chunk claims 4 GB; the stream holds 20 bytes.
    const std::string file = riff_wave(format_chunk(WaveFields()) + riff_chunk("data", samples, 0xFFFFFFF0u));
    WaveFileLoader loader(stream_of(file));
    loader.open();
    // The 0xFFFFFFF0 claim is cut to the 20 bytes present, and the duration follows from that
    // size.
    EXPECT_EQ(loader.data_size(), 20u);
    EXPECT_NEAR(loader.duration(), 20.0f / 44100.0f, 1e-9f);
    std::vector<uint8_t> buffer(64, 0xEE);
    uint32_t delivered = 99;
    loader.read(buffer.data(), 64, delivered);
    EXPECT_EQ(delivered, 20u);
    // A second read at the end sets delivered to 0 rather than leaving the earlier 20.
    loader.read(buffer.data(), 64, delivered);
    EXPECT_EQ(delivered, 0u);
}

TEST(WaveFileLoader, KeepsWholeSampleFramesOnly)
{
    WaveFields stereo;
    stereo.channels = 2;
    stereo.align = 4;
    stereo.average = 88200;
    const std::string file = riff_wave(format_chunk(stereo) + riff_chunk("data", counting_samples(5)));
    WaveFileLoader loader(stream_of(file));
    loader.open();
    // Ten bytes at a block align of 4 keep two whole frames, 8 bytes; the 2 bytes left over are
    // dropped.
    EXPECT_EQ(loader.data_size(), 8u);
}

TEST(WaveFileLoader, ADataChunkOfSizeZeroIsEmpty)
{
    WaveFileLoader loader(stream_of(generated_sound("blank.wav")));
    loader.open();
    EXPECT_EQ(loader.data_size(), 0u);
    EXPECT_EQ(loader.duration(), 0.0f);
}

TEST(WaveFileLoader, DerivesTheByteRateFromTheFormat)
{
    WaveFields lying;
    lying.average = 0;
    WaveFileLoader loader(stream_of(riff_wave(format_chunk(lying) + riff_chunk("data", counting_samples(4)))));
    loader.open();
    // With the average bytes per second given as 0, the loader derives the value from the format,
    // here 22050 frames of 2 bytes.
    EXPECT_EQ(loader.format().m_average_bytes_per_second, 44100u);
    EXPECT_GT(loader.duration(), 0.0f);
}

TEST(WaveFileLoader, RefusesWhatNoBufferPlays)
{
    const auto with = [](auto change) {
        WaveFields f;
        change(f);
        return riff_wave(format_chunk(f) + riff_chunk("data", counting_samples(4)));
    };
    const struct
    {
        const char* what;
        std::string file;
    } cases[] = {
        {"block align 0", with([](WaveFields& f) { f.align = 0; })},
        {"block align not channels x bits / 8", with([](WaveFields& f) { f.align = 4; })},
        {"IEEE float", with([](WaveFields& f) { f.tag = 3; f.bits = 32; f.align = 4; })},
        {"24 bits", with([](WaveFields& f) { f.bits = 24; f.align = 3; })},
        {"three channels", with([](WaveFields& f) { f.channels = 3; f.align = 6; })},
        {"no channels", with([](WaveFields& f) { f.channels = 0; f.align = 0; })},
        {"rate 0", with([](WaveFields& f) { f.rate = 0; })},
        {"rate beyond any buffer", with([](WaveFields& f) { f.rate = 0xFFFFFFFF; })},
        {"format chunk too short", riff_wave(riff_chunk("fmt ", "short") + riff_chunk("data", "xx"))},
        {"data before the format", riff_wave(riff_chunk("data", "xx") + format_chunk(WaveFields()))},
        {"no format chunk", riff_wave(riff_chunk("data", "xx"))},
        {"not RIFF", "RIFX"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        WaveFileLoader loader(stream_of(c.file));
        // Bad fields, a short or misplaced fmt chunk, a missing one, wrong magic and an empty
        // stream all end in the same text.
        EXPECT_EQ(thrown_text([&] { loader.open(); }), "unknown sound stream format") << c.what;
    }
}
