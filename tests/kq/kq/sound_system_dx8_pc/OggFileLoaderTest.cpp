/*
 * Checks that the Ogg loader reports a 16-bit PCM format and byte size from the stream after open,
 * then decodes into caller buffers through read, with rewind starting over. The tests feed
 * generated files through stream_of and compare against decode_ogg of the same bytes. Other cases
 * truncate, overwrite or drop a page of the stream to check that open throws, and that read ends
 * or skips over the damage instead of looping.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "kq/kq/sound_system_dx8_pc/SoundTestData.h"
#include "kq/sound_system_dx8_pc/OggFileLoader.h"

using namespace kq::sound_system_dx8_pc;
using namespace kq::test;

TEST(OggFileLoader, MonoAt22050HzGivesItsFormatAndSize)
{
    OggFileLoader loader(stream_of(generated_sound("tone_22050_mono.ogg")));
    loader.open();
    const WaveFormat& f = loader.format();
    // Tag 1 is PCM; the format's extra size field is 4 while the loader's own extra_size reports
    // 0.
    EXPECT_EQ(f.m_format_tag, 1);
    EXPECT_EQ(f.m_channels, 1);
    EXPECT_EQ(f.m_samples_per_second, 22050u);
    EXPECT_EQ(f.m_average_bytes_per_second, 44100u);
    EXPECT_EQ(f.m_block_align, 2);
    EXPECT_EQ(f.m_bits_per_sample, 16);
    EXPECT_EQ(f.m_extra_size, 4);
    // One second: 22050 frames of 2 bytes.
    EXPECT_EQ(loader.data_size(), 44100u);
    EXPECT_FLOAT_EQ(loader.duration(), 1.0f);
    EXPECT_EQ(loader.extra_size(), 0u);
}

TEST(OggFileLoader, StereoFormat)
{
    OggFileLoader loader(stream_of(generated_sound("music_22050_stereo.ogg")));
    loader.open();
    EXPECT_EQ(loader.format().m_channels, 2);
    EXPECT_EQ(loader.format().m_block_align, 4);
    // Two channels double the block align to 4 and the byte rate to 88200; the ten-second file is
    // 882000 bytes.
    EXPECT_EQ(loader.format().m_average_bytes_per_second, 88200u);
    EXPECT_EQ(loader.data_size(), 10u * 88200u);
}

TEST(OggFileLoader, ReadsExactlyTheDataSizeAndTheSameBytesAfterARewind)
{
    OggFileLoader loader(stream_of(generated_sound("tone_22050_mono.ogg")));
    loader.open();
    // The vector holds 1000 spare bytes, so the loop ends only when read delivers nothing.
    std::vector<uint8_t> first(loader.data_size() + 1000);
    uint32_t total = 0;
    // In pieces of odd sizes, as the buffers read.
    for (uint32_t piece = 777; total < first.size();) {
        uint32_t delivered = 0;
        loader.read(first.data() + total, std::min<uint32_t>(piece, static_cast<uint32_t>(first.size()) - total),
                    delivered);
        if (delivered == 0) {
            break;
        }
        total += delivered;
    }
    EXPECT_EQ(total, loader.data_size());
    first.resize(total);

    loader.rewind();
    std::vector<uint8_t> second(loader.data_size());
    uint32_t delivered = 0;
    // After rewind, one read of data_size bytes returns the whole stream, equal to the pieced
    // read.
    loader.read(second.data(), static_cast<uint32_t>(second.size()), delivered);
    EXPECT_EQ(delivered, loader.data_size());
    EXPECT_EQ(first, second);

    uint32_t nothing = 5;
    // A zero-byte read still writes 0 into the delivered count.
    loader.read(second.data(), 0, nothing);
    EXPECT_EQ(nothing, 0u);
}

TEST(OggFileLoader, ARoomOfLessThanOneFrameEndsTheReadWithoutADecoderError)
{
    const std::string ogg = generated_sound("music_22050_stereo.ogg");
    const std::vector<uint8_t> whole = decode_ogg(ogg);
    OggFileLoader loader(stream_of(ogg));
    loader.open();
    ASSERT_EQ(loader.format().m_block_align, 4);
    ASSERT_EQ(whole.size(), loader.data_size());

    // Pieces that leave 1 to 3 bytes of room, or are smaller than a frame.
    const uint32_t pieces[] = {1, 2, 3, 5, 4099, 65538, 777, 4};
    std::vector<uint8_t> pcm(whole.size() + 64);
    uint32_t total = 0;
    // The iteration limit ends the loop if reads keep delivering nothing.
    for (size_t i = 0; total < whole.size() && i < 100000; ++i) {
        const uint32_t piece = pieces[i % std::size(pieces)];
        uint32_t delivered = 0;
        loader.read(pcm.data() + total, piece, delivered);
        // Only whole four-byte frames are delivered: 5 gives 4, 4099 gives 4096, 65538 gives 65536
        // and 1 to 3 give 0, capped at what is left.
        EXPECT_EQ(delivered, std::min<uint32_t>(piece - piece % 4, static_cast<uint32_t>(whole.size()) - total))
            << piece;
        total += delivered;
    }
    pcm.resize(total);
    EXPECT_EQ(pcm, whole);
    EXPECT_EQ(loader.decoder_errors(), 0u);
}

TEST(OggFileLoader, AStreamTheDecoderRefusesIsAnUnknownFormat)
{
    const std::string ogg = generated_sound("tone_22050_mono.ogg");
    // Empty, the page signature alone, a cut-off start and same-size filler: streams the decoder
    // cannot open.
    const std::string cases[] = {"", "OggS", ogg.substr(0, 60), std::string(ogg.size(), 'x')};
    for (const std::string& bytes : cases) {
        OggFileLoader loader(stream_of(bytes));
        EXPECT_EQ(thrown_text([&] { loader.open(); }), "unknown sound stream format") << bytes.size();
        // A refused loader reads nothing and closes quietly.
        uint32_t delivered = 7;
        uint8_t byte = 0;
        loader.read(&byte, 1, delivered);
        EXPECT_EQ(delivered, 0u);
        loader.rewind();
        loader.close();
    }
}

TEST(OggFileLoader, DamagedPagesEndTheDataInsteadOfLooping)
{
    std::string ogg = generated_sound("music_22050_stereo.ogg");
    ASSERT_GT(ogg.size(), 8000u);
    // Everything after the headers becomes noise.
    for (size_t i = 6000; i < ogg.size(); ++i) {
        ogg[i] = static_cast<char>(i * 131 + 7);
    }
    OggFileLoader loader(stream_of(ogg));
    loader.open();
    std::vector<uint8_t> pcm(1 << 20);
    uint32_t delivered = 0;
    loader.read(pcm.data(), static_cast<uint32_t>(pcm.size()), delivered);
    // A 1 MiB request exceeds the 882000 decoded bytes, so the read must stop short rather than
    // spin on the damaged pages.
    EXPECT_LT(delivered, pcm.size());
}

TEST(OggFileLoader, AMissingPageIsAHoleThatTheReadSkips)
{
    const std::vector<std::string> pages = ogg_pages(generated_sound("music_22050_stereo.ogg"));
    ASSERT_GE(pages.size(), 6u);
    std::string holed;
    for (size_t i = 0; i < pages.size(); ++i) {
        // Drops only the middle page and joins the rest unchanged.
        if (i != pages.size() / 2) {
            holed += pages[i];
        }
    }
    OggFileLoader loader(stream_of(holed));
    loader.open();
    std::vector<uint8_t> pcm(loader.data_size());
    uint32_t delivered = 0;
    loader.read(pcm.data(), static_cast<uint32_t>(pcm.size()), delivered);
    // The data after the hole is still delivered.
    EXPECT_GT(delivered, loader.data_size() / 2);
    EXPECT_LT(delivered, loader.data_size());
    // The hole counts as a decoder error but stays below max_decoder_errors.
    EXPECT_GE(loader.decoder_errors(), 1u);
    EXPECT_LT(loader.decoder_errors(), static_cast<uint32_t>(OggFileLoader::max_decoder_errors));
}
