/*
 * Exercises the software mixer that stands in for hardware sound buffers: tests create buffers
 * from PCM descriptions, write samples through lock and unlock, start them with play and pull
 * interleaved stereo floats out of Mixer::render, checking samples and byte cursors. The fixture's
 * mixer runs at 1000 Hz, the rate the description helper gives buffers by default, so buffer and
 * output frames map one to one and a 16-bit mono cursor is twice the rendered frame count. The
 * last tests drive mixers through the null, manual and SDL outputs, where a clock, an explicit
 * call or the device moves the cursors instead of the test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "kq/kq/sound_system_dx8_pc/SoundTestData.h"
#include "kq/kq/system_tools/FakeClock.h"
#include "kq/sound_system_dx8_pc/ManualAudioOutput.h"
#include "kq/sound_system_dx8_pc/Mixer.h"
#include "kq/sound_system_dx8_pc/MixerBuffer.h"
#include "kq/sound_system_dx8_pc/NullAudioOutput.h"
#include "kq/sound_system_dx8_pc/SdlAudioOutput.h"

using namespace kq::sound_system_dx8_pc;

namespace {

// Derives the dependent fields from the others: mono 16-bit at 1000 Hz gives a block align of 2
// bytes and 2000 bytes per second.
WaveFormat pcm_format(uint16_t channels, uint16_t bits, uint32_t rate)
{
    WaveFormat format;
    format.m_format_tag = wave_format_pcm;
    format.m_channels = channels;
    format.m_bits_per_sample = bits;
    format.m_samples_per_second = rate;
    format.m_block_align = static_cast<uint16_t>(channels * bits / 8);
    format.m_average_bytes_per_second = rate * format.m_block_align;
    return format;
}

// Every buffer the tests make is 16-bit; channels and rate default to mono at the fixture mixer's
// 1000 Hz.
SoundBufferDescription description(uint32_t flags, uint32_t bytes, uint16_t channels = 1, uint32_t rate = 1000)
{
    SoundBufferDescription d;
    d.m_flags = flags;
    d.m_bytes = bytes;
    d.m_format = pcm_format(channels, 16, rate);
    return d;
}

// Fills a 16-bit buffer with one constant sample value.
void fill(MixerBuffer& buffer, int16_t value)
{
    uint8_t* region = nullptr;
    uint32_t bytes = 0;
    // Locks the whole ring as one region; on failure ASSERT_TRUE returns from this helper and the
    // test fails.
    ASSERT_TRUE(buffer.lock(0, buffer.bytes(), &region, &bytes, nullptr, nullptr));
    // Stops before an odd trailing byte so the two-byte copy never runs past the locked region.
    for (uint32_t i = 0; i + 1 < bytes; i += 2) {
        std::memcpy(region + i, &value, 2);
    }
    buffer.unlock(region, bytes, nullptr, 0);
}

uint32_t cursor(MixerBuffer& buffer)
{
    uint32_t play = 0;
    uint32_t write = 0;
    // The expectation checks that the play and write cursors agree, so the helper can return a
    // single byte offset.
    buffer.get_current_position(&play, &write);
    EXPECT_EQ(play, write);
    return play;
}

// The mixer at the buffers' rate: one output frame is one buffer frame.
struct MixerFixture : ::testing::Test
{
    std::shared_ptr<Mixer> mixer = std::make_shared<Mixer>(1000);

    std::vector<float> render(uint32_t frames)
    {
        // Two floats per frame: the output is interleaved stereo, left at even indices and right
        // at odd ones.
        std::vector<float> out(frames * 2);
        mixer->render(out.data(), frames);
        return out;
    }
};

} // namespace

TEST(MixerGain, HundredthsOfADecibel)
{
    // Levels are hundredths of a decibel of amplitude, gain = 10^(level/2000): -2000 gives 0.1,
    // -600 gives 10^-0.3 = 0.501187, -5000 gives 10^-2.5.
    EXPECT_FLOAT_EQ(Mixer::volume_gain(0), 1.0f);
    EXPECT_FLOAT_EQ(Mixer::volume_gain(-2000), 0.1f);
    EXPECT_NEAR(Mixer::volume_gain(-600), 0.501187f, 1e-6f);
    EXPECT_NEAR(Mixer::volume_gain(-5000), 0.00316228f, 1e-8f);
    // The floor level maps to exact zero rather than to 10^-5.
    EXPECT_EQ(Mixer::volume_gain(-10000), 0.0f);
}

TEST_F(MixerFixture, AOneShotBufferStopsAtItsEndAndStartsOverOnTheNextPlay)
{
    const auto buffer = mixer->create_buffer(description(sbc_ctrl_volume, 200));
    ASSERT_TRUE(buffer);
    uint8_t* region = nullptr;
    uint32_t bytes = 0;
    ASSERT_TRUE(buffer->lock(0, 200, &region, &bytes, nullptr, nullptr));
    // The expectations show these 100 frames counting up from 1000 to 1099, filling the 200 bytes
    // exactly.
    const std::string samples = kq::test::counting_samples(100, 1000);
    std::memcpy(region, samples.data(), 200);
    buffer->unlock(region, bytes, nullptr, 0);

    ASSERT_TRUE(buffer->play(0));
    const std::vector<float> first = render(60);
    // A mono sample is scaled by 1/32768 and sent to both channels, with no volume or pan set.
    EXPECT_FLOAT_EQ(first[0], 1000.0f / 32768.0f);
    EXPECT_FLOAT_EQ(first[1], first[0]);
    // 60 frames of two bytes each put the cursor at byte 120.
    EXPECT_EQ(cursor(*buffer), 120u);
    // 40 frames left: they play, then silence, and the voice stops at 0.
    const std::vector<float> rest = render(60);
    // Frames 60 to 99 fill the first 40 output frames; index 2*39 is the left channel of the last
    // of them, sample 1099.
    EXPECT_FLOAT_EQ(rest[2 * 39], 1099.0f / 32768.0f);
    EXPECT_EQ(rest[2 * 40], 0.0f);
    EXPECT_FALSE(buffer->is_playing());
    EXPECT_EQ(cursor(*buffer), 0u);

    // Play restarts from byte 0, so the first rendered frame is sample 1000 again.
    buffer->play(0);
    EXPECT_FLOAT_EQ(render(1)[0], 1000.0f / 32768.0f);
}

TEST_F(MixerFixture, ALoopedBufferWraps)
{
    const auto buffer = mixer->create_buffer(description(sbc_ctrl_volume, 200));
    // 16384/32768 makes each rendered channel 0.5 at full volume, a level the later expectations
    // build on.
    fill(*buffer, 16384);
    buffer->play(sbp_looping);
    // 250 frames over a 100-frame ring wrap twice and end 50 frames in, at byte 100.
    render(250);
    EXPECT_TRUE(buffer->is_playing());
    EXPECT_EQ(cursor(*buffer), 100u);
    // Playing again keeps the cursor; stop keeps it too.
    buffer->play(sbp_looping);
    buffer->stop();
    EXPECT_EQ(cursor(*buffer), 100u);
    // A stopped voice adds nothing to the mix.
    EXPECT_EQ(render(1)[0], 0.0f);
    EXPECT_TRUE(buffer->set_current_position(7));
    // Position 7 is rounded down to the frame boundary at byte 6.
    EXPECT_EQ(cursor(*buffer), 6u);
    // An offset equal to the ring size is out of range and refused.
    EXPECT_FALSE(buffer->set_current_position(200));
}

TEST_F(MixerFixture, VolumeAndPan)
{
    const auto buffer = mixer->create_buffer(description(sbc_ctrl_volume | sbc_ctrl_pan, 200));
    fill(*buffer, 16384);
    buffer->play(sbp_looping);
    // Expected levels for the 0.5 sample: volume scales both sides; a negative pan attenuates only
    // the right side by the gain of its level and a positive pan only the left, so pan -2000 gives
    // 0.5 x 0.1 = 0.05 on the right.
    const struct
    {
        int32_t volume;
        int32_t pan;
        float left;
        float right;
    } cases[] = {
        {0, 0, 0.5f, 0.5f},
        {-2000, 0, 0.05f, 0.05f},
        {0, -2000, 0.5f, 0.05f},
        {0, 2000, 0.05f, 0.5f},
        {0, -10000, 0.5f, 0.0f},
        {0, 10000, 0.0f, 0.5f},
        // Volume 0 of the game's scale lands at -5000: silent there and below;
        // just above it keeps the curve. Pan keeps its own curve.
        {-5000, 0, 0.0f, 0.0f},
        {-6000, 0, 0.0f, 0.0f},
        {-4999, 0, 0.5f * 0.0031659f, 0.5f * 0.0031659f},
        {0, -5000, 0.5f, 0.5f * 0.0031623f},
        {-10000, 0, 0.0f, 0.0f},
    };
    // The cases run in order on one buffer, each overwriting both controls before one frame is
    // rendered.
    for (const auto& c : cases) {
        ASSERT_TRUE(buffer->set_volume(c.volume));
        ASSERT_TRUE(buffer->set_pan(c.pan));
        const std::vector<float> out = render(1);
        EXPECT_NEAR(out[0], c.left, 1e-6f) << c.volume << " " << c.pan;
        EXPECT_NEAR(out[1], c.right, 1e-6f) << c.volume << " " << c.pan;
    }
    // Out of range: refused, the value stays.
    EXPECT_FALSE(buffer->set_volume(1));
    EXPECT_FALSE(buffer->set_volume(-10001));
    EXPECT_FALSE(buffer->set_pan(10001));
    int32_t volume = 1;
    EXPECT_TRUE(buffer->get_volume(&volume));
    EXPECT_EQ(volume, -10000);
}

TEST_F(MixerFixture, ControlsTheBufferWasNotMadeWithAreRefused)
{
    // Flags 0 give a buffer without volume, pan or 3D control; each setter reports failure instead
    // of acting.
    const auto plain = mixer->create_buffer(description(0, 200));
    EXPECT_FALSE(plain->set_volume(-100));
    EXPECT_FALSE(plain->set_pan(100));
    EXPECT_FALSE(plain->supports_3d());
    EXPECT_FALSE(plain->set_3d_position(1, 2, 3));
}

TEST_F(MixerFixture, RefusedDescriptions)
{
    const struct
    {
        const char* what;
        SoundBufferDescription d;
    } cases[] = {
        {"3D stereo", description(sbc_ctrl_3d, 400, 2)},
        {"3D with pan", description(sbc_ctrl_3d | sbc_ctrl_pan, 400)},
        {"too small", description(0, 2)},
        {"too large", description(0, sound_buffer_max_bytes + 1)},
        {"rate too low", description(0, 400, 1, 50)},
        {"rate too high", description(0, 400, 1, 200001)},
        {"not PCM", [] {
             SoundBufferDescription d = description(0, 400);
             // A tag other than the PCM one is refused.
             d.m_format.m_format_tag = 3;
             return d;
         }()},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(mixer->create_buffer(c.d)) << c.what;
    }
    EXPECT_TRUE(mixer->create_buffer(description(sbc_ctrl_3d, 400, 1)));
}

TEST_F(MixerFixture, LockGivesRegionsOfTheRing)
{
    const auto buffer = mixer->create_buffer(description(0, 100));
    uint8_t* first = nullptr;
    uint8_t* second = nullptr;
    uint32_t first_bytes = 0;
    uint32_t second_bytes = 0;
    // Offset 80 plus 40 bytes runs past the 100-byte ring, so the lock splits into bytes 80 to 99
    // and the first 20 bytes of the ring.
    ASSERT_TRUE(buffer->lock(80, 40, &first, &first_bytes, &second, &second_bytes));
    EXPECT_EQ(first_bytes, 20u);
    EXPECT_EQ(second_bytes, 20u);
    // The second region starts at the ring's base, 80 bytes before the first.
    EXPECT_EQ(second + 80, first);
    EXPECT_TRUE(buffer->unlock(first, first_bytes, second, second_bytes));
    // Without a second region the first ends at the ring's end.
    ASSERT_TRUE(buffer->lock(80, 40, &first, &first_bytes, nullptr, nullptr));
    EXPECT_EQ(first_bytes, 20u);
    // Refused: an offset at the ring size, a zero length and a length larger than the ring.
    EXPECT_FALSE(buffer->lock(100, 4, &first, &first_bytes, nullptr, nullptr));
    EXPECT_FALSE(buffer->lock(0, 0, &first, &first_bytes, nullptr, nullptr));
    EXPECT_FALSE(buffer->lock(0, 101, &first, &first_bytes, nullptr, nullptr));
    uint8_t outside = 0;
    // Unlock rejects a pointer that does not lie in the ring.
    EXPECT_FALSE(buffer->unlock(&outside, 1, nullptr, 0));
}

TEST_F(MixerFixture, DuplicatesShareTheData)
{
    const auto original = mixer->create_buffer(description(sbc_ctrl_volume, 100));
    // The copy is a second voice in the mixer that reads the same sample bytes.
    const auto copy = original->duplicate();
    ASSERT_TRUE(copy);
    EXPECT_EQ(mixer->voice_count(), 2u);
    fill(*original, 8192);
    copy->play(0);
    // Data written through the original is heard through the copy, 8192/32768 = 0.25, while the
    // original keeps its own stopped state.
    EXPECT_FLOAT_EQ(render(1)[0], 0.25f);
    EXPECT_FALSE(original->is_playing());
}

TEST_F(MixerFixture, AReleasedBufferLeavesTheMixerAndStops)
{
    auto buffer = mixer->create_buffer(description(0, 100));
    fill(*buffer, 8192);
    buffer->play(sbp_looping);
    EXPECT_EQ(mixer->voice_count(), 1u);
    // Dropping the last reference removes the voice from the mixer, so the looping sound stops
    // contributing.
    buffer.reset();
    EXPECT_EQ(mixer->voice_count(), 0u);
    EXPECT_EQ(render(1)[0], 0.0f);
}

TEST_F(MixerFixture, ThreeDAttenuatesWithDistanceAndMutesAtTheMaximum)
{
    const auto buffer = mixer->create_buffer(description(sbc_ctrl_3d | sbc_mute_3d_at_max_distance, 200));
    fill(*buffer, 16384);
    buffer->play(sbp_looping);
    // Defaults before the setters: minimum distance 1, maximum 1e9.
    EXPECT_EQ(buffer->min_distance(), 1.0f);
    EXPECT_EQ(buffer->max_distance(), 1e9f);
    ASSERT_TRUE(buffer->set_min_distance(100.0f));
    ASSERT_TRUE(buffer->set_max_distance(400.0f));
    const struct
    {
        float z;
        float gain;
    } cases[] = {
        {0.0f, 1.0f}, {50.0f, 1.0f}, {100.0f, 1.0f}, {200.0f, 0.5f}, {399.0f, 100.0f / 399.0f}, {400.0f, 0.0f},
        {1000.0f, 0.0f},
    };
    for (const auto& c : cases) {
        buffer->set_3d_position(0.0f, 0.0f, c.z);
        const std::vector<float> out = render(1);
        EXPECT_NEAR(out[0], 0.5f * c.gain, 1e-6f) << c.z;
        EXPECT_NEAR(out[1], 0.5f * c.gain, 1e-6f) << c.z;
    }
    // Without the mute flag the level stays at the maximum distance's.
    const auto unmuted = mixer->create_buffer(description(sbc_ctrl_3d, 200));
    // Stops the first buffer so the next frame carries only the unmuted voice.
    buffer->stop();
    fill(*unmuted, 16384);
    unmuted->play(sbp_looping);
    unmuted->set_min_distance(100.0f);
    unmuted->set_max_distance(400.0f);
    unmuted->set_3d_position(0.0f, 0.0f, 1000.0f);
    // Past the maximum the gain holds at min/max = 100/400 = 0.25, times the 0.5 sample.
    EXPECT_NEAR(render(1)[0], 0.5f * 0.25f, 1e-6f);
}

TEST_F(MixerFixture, ThreeDPlacesLeftAndRightFromThePosition)
{
    const auto buffer = mixer->create_buffer(description(sbc_ctrl_3d, 200));
    fill(*buffer, 16384);
    buffer->play(sbp_looping);
    // A minimum distance of 1000 keeps these short distances at full gain, so only the left-right
    // placement changes.
    buffer->set_min_distance(1000.0f);
    buffer->set_3d_position(10.0f, 0.0f, 0.0f);
    std::vector<float> out = render(1);
    EXPECT_NEAR(out[0], 0.0f, 1e-6f);
    // A source straight along +x goes entirely to the right channel.
    EXPECT_NEAR(out[1], 0.5f, 1e-6f);
    buffer->set_3d_position(-10.0f, 0.0f, 10.0f);
    out = render(1);
    EXPECT_GT(out[0], out[1]);
    EXPECT_NEAR(out[0], 0.5f, 1e-6f);
    // Head-relative ignores the listener's position; disabled mixes plainly.
    mixer->listener().set_position(10.0f, 0.0f, 0.0f);
    // Listener and source now share a place, so both channels get the same level.
    buffer->set_3d_position(10.0f, 0.0f, 0.0f);
    out = render(1);
    EXPECT_NEAR(out[0], out[1], 1e-6f);
    buffer->set_3d_mode(sound_3d_mode_head_relative);
    // Head-relative takes the position as relative to the listener, so x = 10 is fully right again
    // despite the listener's move.
    out = render(1);
    EXPECT_NEAR(out[0], 0.0f, 1e-6f);
    buffer->set_3d_mode(sound_3d_mode_disable);
    out = render(1);
    EXPECT_NEAR(out[0], 0.5f, 1e-6f);
    EXPECT_NEAR(out[1], 0.5f, 1e-6f);
}

TEST_F(MixerFixture, ResamplesToTheOutputFrequency)
{
    // 500 Hz into the 1000 Hz output: each frame is heard twice, the
    // frames in between interpolated.
    SoundBufferDescription d = description(0, 8, 1, 500);
    // Four mono frames at 500 Hz; at the 1000 Hz output each buffer frame spans two output frames.
    const auto buffer = mixer->create_buffer(d);
    uint8_t* region = nullptr;
    uint32_t bytes = 0;
    buffer->lock(0, 8, &region, &bytes, nullptr, nullptr);
    const int16_t samples[4] = {0, 8192, 16384, 8192};
    std::memcpy(region, samples, 8);
    buffer->play(sbp_looping);
    const std::vector<float> out = render(8);
    // Samples 0, 8192, 16384, 8192 give 0, 0.25, 0.5, 0.25; odd outputs are midpoints, and the
    // last one lies between 0.25 and the looped first sample 0.
    const float expected[8] = {0.0f, 0.125f, 0.25f, 0.375f, 0.5f, 0.375f, 0.25f, 0.125f};
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(out[2 * i], expected[i], 1e-6f) << i;
    }
}

TEST(NullAudioOutput, TheClockMovesTheCursors)
{
    kq::test::FakeClock clock;
    NullAudioOutput output(clock, 1000);
    // The mixer runs at the output's rate; start gives the output the mixer it advances.
    auto mixer = std::make_shared<Mixer>(output.frequency());
    ASSERT_TRUE(output.start(mixer));
    const auto looped = mixer->create_buffer(description(0, 200));
    const auto one_shot = mixer->create_buffer(description(0, 200));
    looped->play(sbp_looping);
    one_shot->play(0);
    // At 1000 Hz, 50000 clock units advance 50 frames, byte 100, so the clock counts microseconds;
    // the test makes no render call.
    clock.now += 50000;
    EXPECT_EQ(cursor(*looped), 100u);
    EXPECT_EQ(cursor(*one_shot), 100u);
    clock.now += 60000;
    // After 110 frames the 100-frame looping buffer sits 10 frames in, byte 20; the one-shot ran
    // out at frame 100, stopped and reset to 0.
    EXPECT_EQ(cursor(*looped), 20u);
    EXPECT_FALSE(one_shot->is_playing());
    EXPECT_EQ(cursor(*one_shot), 0u);
    // Hours later, in one step.
    clock.now += int64_t(5) * 3600 * 1000000 + 7000;
    // 18,000,007 more frames make 18,000,117 in all; modulo 100 that is 17 frames, byte 34.
    EXPECT_EQ(cursor(*looped), 34u);
    output.stop();
    clock.now += 10000;
    // Once the output is stopped, clock time no longer moves the cursors.
    EXPECT_EQ(cursor(*looped), 34u);
}

TEST(NullAudioOutput, AdvancingAgreesWithMixing)
{
    // The same plays, once only advanced and once mixed, leave the same cursors.
    const uint32_t steps[] = {1, 7, 100, 333, 1000, 2};
    for (const bool looping : {false, true}) {
        auto advanced = std::make_shared<Mixer>(44100);
        auto mixed = std::make_shared<Mixer>(44100);
        // 1000 bytes of 22050 Hz mono is 500 frames; the 1443 output frames of the steps at 44100
        // Hz pass that length, so the one-shot ends and the looped buffer wraps within the run.
        const auto a = advanced->create_buffer(description(0, 1000, 1, 22050));
        const auto b = mixed->create_buffer(description(0, 1000, 1, 22050));
        a->play(looping ? sbp_looping : 0);
        b->play(looping ? sbp_looping : 0);
        for (const uint32_t frames : steps) {
            // A null output pointer has the mixer move the voices without writing samples.
            advanced->render(nullptr, frames);
            std::vector<float> out(frames * 2);
            mixed->render(out.data(), frames);
            EXPECT_EQ(cursor(*a), cursor(*b)) << frames;
            EXPECT_EQ(a->is_playing(), b->is_playing()) << frames;
        }
    }
}

TEST(ManualAudioOutput, RendersOnlyWhenAsked)
{
    auto output = std::make_shared<ManualAudioOutput>(1000);
    // Before start there is no mixer, so render returns no samples.
    EXPECT_TRUE(output->render(4).empty());
    auto mixer = std::make_shared<Mixer>(output->frequency());
    ASSERT_TRUE(output->start(mixer));
    const auto buffer = mixer->create_buffer(description(0, 200));
    buffer->play(sbp_looping);
    // Four frames come back as eight interleaved stereo floats.
    EXPECT_EQ(output->render(4).size(), 8u);
    output->skip(6);
    // Skip advances like render without returning samples: 4 plus 6 frames is byte 20.
    EXPECT_EQ(cursor(*buffer), 20u);
}

TEST(SdlAudioOutput, OpensStartsAndStopsWhenThereIsADevice)
{
    const std::shared_ptr<SdlAudioOutput> output = SdlAudioOutput::open();
    // Without a device, open returns null and the test is skipped instead of failing.
    if (!output) {
        GTEST_SKIP() << "no audio device";
    }
    auto mixer = std::make_shared<Mixer>(output->frequency());
    EXPECT_TRUE(output->start(mixer));
    const auto buffer = mixer->create_buffer(description(0, 200));
    buffer->play(sbp_looping);
    output->stop();
    // Stopped: the callback no longer moves anything.
    const uint32_t at_stop = cursor(*buffer);
    EXPECT_EQ(cursor(*buffer), at_stop);
    // A second stop on an already stopped output is allowed.
    output->stop();
}
