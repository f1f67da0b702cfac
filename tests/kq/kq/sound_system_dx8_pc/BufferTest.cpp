/*
 * Tests the two sound buffers. MemoryBuffer decodes a whole sound on load. StreamedBuffer decodes
 * three quarters of a second at a time into rotating decode buffers as next_chunk is called.
 * Generated Ogg and wave data from the shared sound test helpers feed both. current_chunk copies
 * the bytes a buffer now exposes so they can be compared with a slice of separately decoded PCM.
 * The cases cover unknown formats, a wave that claims more data than it holds, a length claim
 * above the mixer's limit refused before decoding, the end of a stream, restart and wrap_around.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "kq/kq/sound_system_dx8_pc/SoundTestData.h"
#include "kq/sound_system_dx8_pc/MemoryBuffer.h"
#include "kq/sound_system_dx8_pc/StreamedBuffer.h"

using namespace kq::sound_system_dx8_pc;
using namespace kq::test;

namespace {

std::vector<uint8_t> current_chunk(const BaseBuffer& buffer)
{
    return std::vector<uint8_t>(buffer.data(), buffer.data() + buffer.current_bytes());
}

// The end is clamped to the vector size, so a slice running past the end gives only what remains.
std::vector<uint8_t> slice(const std::vector<uint8_t>& bytes, size_t from, size_t count)
{
    return std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                                bytes.begin() + static_cast<std::ptrdiff_t>(std::min(from + count, bytes.size())));
}

} // namespace

TEST(Buffer, StreamsThatNoLoaderTakesAreAnUnknownFormat)
{
    // An empty stream, a RIFF header of another form and plain text; both buffer kinds must raise
    // the same message. The explicit length keeps the NUL bytes.
    const std::string cases[] = {"", std::string("RIFF\0\0\0\0XWMAfmt ", 16), "plain text, no sound"};
    for (const std::string& bytes : cases) {
        MemoryBuffer memory(stream_of(bytes));
        EXPECT_EQ(thrown_text([&] { memory.load(); }), "unknown sound stream format");
        StreamedBuffer streamed(stream_of(bytes), 4);
        EXPECT_EQ(thrown_text([&] { streamed.load(); }), "unknown sound stream format");
    }
}

TEST(Buffer, MemoryBufferHoldsTheWholeSound)
{
    const std::string ogg = generated_sound("tone_22050_mono.ogg");
    MemoryBuffer buffer(stream_of(ogg));
    buffer.load();
    // One second of 22050 Hz mono 16-bit audio is 44100 bytes, and the memory buffer exposes all
    // of it as its one chunk.
    EXPECT_EQ(buffer.total_bytes(), 44100u);
    EXPECT_EQ(buffer.current_bytes(), 44100u);
    EXPECT_EQ(buffer.decoded_bytes(), 44100u);
    EXPECT_FLOAT_EQ(buffer.duration(), 1.0f);
    EXPECT_EQ(current_chunk(buffer), decode_ogg(ogg));
}

TEST(Buffer, MemoryBufferKeepsWhatTheWaveStreamReallyHolds)
{
    const std::string samples = counting_samples(6);
    // The data chunk declares 1 GiB but holds only the counting samples, and the buffer keeps just
    // the bytes that were actually read.
    MemoryBuffer buffer(stream_of(riff_wave(format_chunk(WaveFields()) + riff_chunk("data", samples, 1u << 30))));
    buffer.load();
    EXPECT_EQ(buffer.total_bytes(), samples.size());
    EXPECT_EQ(0, std::memcmp(buffer.data(), samples.data(), samples.size()));
}

TEST(Buffer, AMemoryBufferRefusesAClaimAboveTheMixersLimitBeforeDecoding)
{
    // Ten seconds over several pages, so the last page's granule position is
    // what tells the length.
    const std::string name = "music_22050_stereo.ogg";
    // Claiming the true 10 x 22050 frames must reproduce the generated file byte for byte, which
    // checks the helper against a known file.
    ASSERT_EQ(ogg_claiming(name, 10 * 22050), generated_sound(name));
    const std::vector<uint8_t> pcm = decode_ogg(generated_sound(name));
    // A longer claim keeps the samples the real end would have cut.
    const auto starts_with_pcm = [&pcm](std::vector<uint8_t> bytes) {
        return bytes.size() >= pcm.size() && std::equal(pcm.begin(), pcm.end(), bytes.begin());
    };

    // Stereo frames of 4 bytes against the limit of 0x0FFFFFFF bytes; the
    // last claims 4 GiB less one frame.
    const struct
    {
        uint64_t frames;
        bool refused;
    } cases[] = {{0x03FFFFFF, false}, {0x04000000, true}, {0x3FFFFFFF, true}};
    for (const auto& c : cases) {
        MemoryBuffer buffer(stream_of(ogg_claiming(name, c.frames)));
        if (!c.refused) {
            // A claim the stream does not hold gives what it does hold.
            buffer.load();
            EXPECT_TRUE(starts_with_pcm(current_chunk(buffer))) << c.frames;
            // The total follows the real PCM plus a small margin, not the claimed size.
            EXPECT_LT(buffer.total_bytes(), pcm.size() + 4096) << c.frames;
            continue;
        }
        EXPECT_EQ(thrown_text([&] { buffer.load(); }), "CreateSoundBuffer or buffer too small") << c.frames;
        // After the refusal the loader is still present, reports the claimed size and can still
        // read from the first sample.
        ASSERT_TRUE(buffer.loader()) << c.frames;
        EXPECT_EQ(buffer.loader()->data_size(), c.frames * 4) << c.frames;
        EXPECT_EQ(buffer.decoded_bytes(), 0u) << c.frames;
        // Nothing was decoded: the loader still stands at the first sample.
        std::vector<uint8_t> rest(pcm.size() + 4096);
        uint32_t delivered = 0;
        buffer.loader()->read(rest.data(), static_cast<uint32_t>(rest.size()), delivered);
        rest.resize(delivered);
        EXPECT_TRUE(starts_with_pcm(rest)) << c.frames;
    }
}

TEST(Buffer, StreamedChunksHoldThreeQuartersOfASecondInRotatingBuffers)
{
    const std::string ogg = generated_sound("tone_22050_mono.ogg");
    const std::vector<uint8_t> pcm = decode_ogg(ogg);
    StreamedBuffer buffer(stream_of(ogg), 4);
    buffer.load();
    // 2 x 22050 x 3 / 4 = 33075, cut to whole frames.
    EXPECT_EQ(buffer.chunk_size(), 33074u);
    EXPECT_EQ(buffer.total_bytes(), 44100u);
    // load decodes the first chunk already, so the buffer starts at index 1.
    EXPECT_EQ(buffer.current_index(), 1);
    EXPECT_EQ(current_chunk(buffer), slice(pcm, 0, 33074));

    buffer.next_chunk();
    EXPECT_EQ(buffer.current_index(), 2);
    EXPECT_EQ(current_chunk(buffer), slice(pcm, 33074, 33074));
    // The second chunk is clamped to the 11026 bytes that remain, and decoding has reached all
    // 44100 bytes.
    EXPECT_EQ(buffer.decoded_bytes(), 44100u);

    // At the end the last chunk stays current.
    buffer.next_chunk();
    EXPECT_EQ(buffer.current_index(), 2);
    EXPECT_EQ(buffer.current_bytes(), 44100u - 33074u);

    // After restart, decoded_bytes is 0, and next_chunk decodes from the start into index 1 again.
    buffer.restart();
    EXPECT_EQ(buffer.decoded_bytes(), 0u);
    buffer.next_chunk();
    EXPECT_EQ(buffer.current_index(), 1);
    EXPECT_EQ(current_chunk(buffer), slice(pcm, 0, 33074));
}

TEST(Buffer, AStreamedSoundShorterThanAChunk)
{
    const std::string ogg = generated_sound("click_22050_mono.ogg");
    StreamedBuffer buffer(stream_of(ogg), 4);
    buffer.load();
    // A sound shorter than one chunk fits whole in the first chunk; next_chunk at its end keeps
    // index 1 and the same bytes.
    EXPECT_EQ(buffer.current_bytes(), buffer.total_bytes());
    EXPECT_LT(buffer.total_bytes(), buffer.chunk_size());
    const std::vector<uint8_t> chunk = current_chunk(buffer);
    buffer.next_chunk();
    EXPECT_EQ(buffer.current_index(), 1);
    EXPECT_EQ(current_chunk(buffer), chunk);
}

TEST(Buffer, WrapAroundStartsOverInTheCurrentDecodeBuffer)
{
    const std::string ogg = generated_sound("tone_22050_mono.ogg");
    const std::vector<uint8_t> pcm = decode_ogg(ogg);
    StreamedBuffer buffer(stream_of(ogg), 4);
    buffer.load();
    buffer.next_chunk();
    // wrap_around(1000) refills the current decode buffer, index 2, with the first 1000 bytes of
    // the sound and sets decoded_bytes to that count.
    buffer.wrap_around(1000);
    EXPECT_EQ(buffer.current_index(), 2);
    EXPECT_EQ(buffer.current_bytes(), 1000u);
    EXPECT_EQ(buffer.decoded_bytes(), 1000u);
    EXPECT_EQ(current_chunk(buffer), slice(pcm, 0, 1000));
    // Never past the decode buffer, whatever is asked.
    buffer.wrap_around(1u << 30);
    EXPECT_EQ(buffer.current_bytes(), buffer.chunk_size());
}

TEST(Buffer, StreamedWaveAndItsChunks)
{
    StreamedBuffer buffer(stream_of(generated_sound("tone_11025_stereo_8bit.wav")), 4);
    buffer.load();
    // 2 x 11025 x 3 / 4 = 16537.5 -> 16537, cut to whole frames.
    EXPECT_EQ(buffer.chunk_size(), 16536u);
    // Stereo 8-bit frames are 2 bytes, so 11026 bytes are 5513 frames, which fit inside one
    // 16536-byte chunk; the current chunk is therefore the whole sound.
    EXPECT_EQ(buffer.total_bytes(), 11026u);
    EXPECT_EQ(buffer.current_bytes(), 11026u);
}
