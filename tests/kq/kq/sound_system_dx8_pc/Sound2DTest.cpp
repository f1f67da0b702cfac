/*
 * Tests Sound2D on the fixture's sound device, whose mixer the test renders by hand, covering how
 * volume and pan map to buffer levels, play, pause and stop, one-shot and looped playback,
 * multiple voices and errors of create. Memory sounds hold the whole wave in one buffer; streamed
 * sounds keep a ring of four chunks, and the tests check that update refills the chunks the cursor
 * has left so the heard samples equal the decoded file across wraps and ends. The last tests use a
 * device without a mixer and one driven by the clock of the null output.
 */
#include "kq/kq/sound_system_dx8_pc/SoundFixture.h"

#include "kq/kq/system_tools/FakeClock.h"
#include "kq/sound_system_dx8_pc/NullAudioOutput.h"

using namespace kq::sound_system_dx8_pc;
using namespace kq::test;

namespace {

class Sound2DTest : public SoundFixture
{
};

std::vector<int> wave_samples(const std::string& name)
{
    const std::string bytes = generated_sound(name);
    // Drops a 44-byte header and turns the rest of the generated file into sample values.
    return samples_of(std::vector<uint8_t>(bytes.begin() + 44, bytes.end()));
}

std::vector<int> head(const std::vector<int>& samples, size_t count)
{
    // count must not exceed the number of samples.
    return std::vector<int>(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(count));
}

} // namespace

TEST_F(Sound2DTest, VolumeMapsToHundredthsOfADecibelAndBack)
{
    const auto sound = make<Sound2D>("tone_22050_mono.wav", false);
    const struct
    {
        float volume;
        int32_t level;
    } cases[] = {{1.0f, 0}, {0.5f, -2500}, {0.0f, -5000}, {0.25f, -3750}, {-1.0f, -10000}};
    for (const auto& c : cases) {
        sound->set_volume(c.volume);
        int32_t level = 1;
        ASSERT_TRUE(voice(*sound).get_volume(&level));
        EXPECT_EQ(level, c.level) << c.volume;
        EXPECT_FLOAT_EQ(sound->volume(), c.volume);
    }
    // Not clamped: beyond the buffer's range the value is refused and the
    // previous one stays.
    sound->set_volume(0.5f);
    // 1.5 would map to +2500, above the buffer's limit of 0, so it is refused and volume() still
    // reads 0.5; NaN is refused too.
    sound->set_volume(1.5f);
    EXPECT_FLOAT_EQ(sound->volume(), 0.5f);
    sound->set_volume(std::nanf(""));
    EXPECT_FLOAT_EQ(sound->volume(), 0.5f);
}

TEST_F(Sound2DTest, PanMapsToHundredthsOfADecibelAndBack)
{
    const auto sound = make<Sound2D>("tone_22050_mono.wav", false);
    const struct
    {
        float pan;
        int32_t level;
    } cases[] = {{-1.0f, -10000}, {0.25f, 2500}, {0.0f, 0}, {1.0f, 10000}};
    for (const auto& c : cases) {
        sound->set_pan(c.pan);
        int32_t level = 1;
        ASSERT_TRUE(voice(*sound).get_pan(&level));
        EXPECT_EQ(level, c.level) << c.pan;
        EXPECT_FLOAT_EQ(sound->pan(), c.pan);
    }
    sound->set_pan(2.0f);
    EXPECT_FLOAT_EQ(sound->pan(), 1.0f);
}

TEST_F(Sound2DTest, PauseResumesStopRestartsAndASecondPlayDoesNotRewind)
{
    const std::vector<int> data = wave_samples("tone_22050_mono.wav");
    const auto sound = make<Sound2D>("tone_22050_mono.wav", false);
    sound->play(false);
    render_left(1000);
    // 1000 rendered mono 16-bit frames put the cursor at byte 2000; the next play leaves it there.
    EXPECT_EQ(cursor(*sound), 2000u);
    sound->play(false);
    EXPECT_EQ(cursor(*sound), 2000u);

    sound->pause();
    EXPECT_FALSE(voice(*sound).is_playing());
    render_left(500);
    EXPECT_EQ(cursor(*sound), 2000u);
    sound->play(false);
    // Resuming continues at frame 1000, where the pause left it.
    EXPECT_EQ(render_left(3), std::vector<int>(data.begin() + 1000, data.begin() + 1003));

    sound->stop();
    EXPECT_FALSE(voice(*sound).is_playing());
    EXPECT_EQ(cursor(*sound), 0u);
    sound->play(false);
    EXPECT_EQ(render_left(3), head(data, 3));
}

TEST_F(Sound2DTest, AFinishedOneShotSoundPlaysAgainFromTheBeginningWithoutAStop)
{
    for (const char* name : {"tone_22050_mono.wav", "tone_22050_mono.ogg"}) {
        const auto sound = make<Sound2D>(name, false);
        sound->play(false);
        // A frame rate's worth plus 100 frames outlasts the one-second tone, so the voice has
        // ended and rewound.
        render_left(rate + 100);
        EXPECT_FALSE(voice(*sound).is_playing()) << name;
        EXPECT_EQ(cursor(*sound), 0u) << name;
        sound->play(false);
        const std::vector<int> again = render_left(rate);
        sound->stop();
        sound->play(false);
        // The play after the natural end must sound the same as one after an explicit stop.
        EXPECT_EQ(again, render_left(rate)) << name;
    }
}

TEST_F(Sound2DTest, StreamedRingIsFourChunksAndTheFirstRefillComesInChunkOne)
{
    const auto sound = make<Sound2D>("music_22050_stereo.ogg", true);
    const SoundPlayback& playback = sound->playback();
    // 4 x 22050 x 3 / 4 = 66150, cut to whole stereo frames.
    EXPECT_EQ(playback.chunk_size(), 66148u);
    EXPECT_EQ(playback.ring_size(), 4u * 66148u);
    EXPECT_EQ(voice(*sound).bytes(), 4u * 66148u);
    // Before play the ring is full and chunk 3 counts as last refilled, so the next refill is
    // chunk 0 at offset 0.
    EXPECT_EQ(playback.last_refilled_chunk(), 3);
    EXPECT_EQ(playback.write_offset(), 0u);
    EXPECT_FLOAT_EQ(sound->duration(), 10.0f);

    sound->play(false);
    // 66148/4 - 1 = 16536 stereo frames leave the cursor at byte 66144, still inside chunk 0, so
    // update has nothing to refill.
    render_left(66148 / 4 - 1);
    sound->update();
    EXPECT_EQ(playback.last_refilled_chunk(), 3);
    EXPECT_EQ(playback.write_offset(), 0u);
    render_left(1);
    // One more frame reaches chunk 1; update then refills chunk 0 and moves the write offset to
    // its end.
    EXPECT_EQ(cursor(*sound), 66148u);
    sound->update();
    EXPECT_EQ(playback.last_refilled_chunk(), 0);
    EXPECT_EQ(playback.write_offset(), 66148u);
    // A second update with the cursor unmoved refills nothing.
    sound->update();
    EXPECT_EQ(playback.write_offset(), 66148u);
}

TEST_F(Sound2DTest, ALateUpdateRefillsEveryChunkTheCursorLeft)
{
    const std::string name = "music_22050_stereo.ogg";
    const std::vector<int> data = samples_of(decode_ogg(generated_sound(name)), 2);
    const auto sound = make<Sound2D>(name, true);
    sound->play(false);
    // Two and a half chunks without an update, then on as usual.
    std::vector<int> heard = render_left(66148 / 4 * 5 / 2);
    sound->update();
    // The single late update refills chunks 0 and 1, both behind the cursor, leaving the write
    // offset at the start of chunk 2.
    EXPECT_EQ(sound->playback().write_offset(), 2u * 66148u);
    const std::vector<int> rest = play_along(*sound, 5 * rate);
    heard.insert(heard.end(), rest.begin(), rest.end());
    EXPECT_EQ(heard, head(data, heard.size()));
}

TEST_F(Sound2DTest, LoopedStreamedSoundsWrapWithoutAGap)
{
    const struct
    {
        const char* name;
        int channels;
        uint32_t seconds;
    } cases[] = {
        {"music_22050_stereo.ogg", 2, 12},
        // Shorter than the ring: the fill at play starts it over.
        {"tone_22050_mono.ogg", 1, 4},
        // Shorter than one chunk.
        {"click_22050_mono.ogg", 1, 2},
    };
    for (const auto& c : cases) {
        const std::vector<int> data = samples_of(decode_ogg(generated_sound(c.name)), c.channels);
        const auto sound = make<Sound2D>(c.name, true);
        sound->play(true);
        const std::vector<int> heard = play_along(*sound, c.seconds * rate);
        size_t mismatches = 0;
        for (size_t i = 0; i < heard.size(); ++i) {
            // Each heard frame must equal the decoded frame at its index modulo the data length,
            // so any gap or repeat at a wrap counts.
            mismatches += heard[i] != data[i % data.size()] ? 1 : 0;
        }
        EXPECT_EQ(mismatches, 0u) << c.name;
        EXPECT_TRUE(voice(*sound).is_playing()) << c.name;
    }
}

// A music theme fading in plays its sound again, which may already play
// under it: the music goes on where it is.
TEST_F(Sound2DTest, PlayingAPlayingStreamedSoundAgainGoesOnWhereItIs)
{
    const std::string name = "music_22050_stereo.ogg";
    const std::vector<int> data = samples_of(decode_ogg(generated_sound(name)), 2);
    const auto sound = make<Sound2D>(name, true);
    sound->play(true);
    std::vector<int> heard = play_along(*sound, 3 * rate);
    // Two further plays during playback leave the position alone.
    sound->play(true);
    sound->play(true);
    const std::vector<int> rest = play_along(*sound, 9 * rate);
    heard.insert(heard.end(), rest.begin(), rest.end());
    size_t mismatches = 0;
    for (size_t i = 0; i < heard.size(); ++i) {
        mismatches += heard[i] != data[i % data.size()] ? 1 : 0;
    }
    EXPECT_EQ(mismatches, 0u);
}

TEST_F(Sound2DTest, AOneShotStreamedSoundEndsInSilenceIsStoppedAndPlaysAgainFromTheStart)
{
    for (const char* name : {"tone_22050_mono.ogg", "click_22050_mono.ogg", "music_22050_stereo.ogg"}) {
        const int channels = std::string(name).find("stereo") != std::string::npos ? 2 : 1;
        const std::vector<int> data = samples_of(decode_ogg(generated_sound(name)), channels);
        // Frames per 66148-byte chunk: 16537 for stereo, 33074 for mono.
        const uint32_t chunk_frames = 66148 / 2 / static_cast<uint32_t>(channels);
        const auto sound = make<Sound2D>(name, true);
        sound->play(false);
        std::vector<int> heard;
        // Plays in steps of 1102 frames until the voice stops, capped at 20 seconds in case it
        // never does.
        while (sound->playback().has_voices() && voice(*sound).is_playing() && heard.size() < 20 * rate) {
            const std::vector<int> part = play_along(*sound, 1102);
            heard.insert(heard.end(), part.begin(), part.end());
        }
        // All of the data, then silence until the stop, within about a chunk.
        ASSERT_GE(heard.size(), data.size()) << name;
        EXPECT_LE(heard.size(), data.size() + chunk_frames + 1102) << name;
        EXPECT_EQ(head(heard, data.size()), data) << name;
        EXPECT_EQ(std::vector<int>(heard.begin() + static_cast<std::ptrdiff_t>(data.size()), heard.end()),
                  std::vector<int>(heard.size() - data.size(), 0))
            << name;
        // Created again: stopped at the start.
        EXPECT_EQ(cursor(*sound), 0u) << name;
        sound->play(false);
        EXPECT_EQ(render_left(1000), head(data, 1000)) << name;
    }
}

TEST_F(Sound2DTest, TheFirstPlayDecidesHowAShortStreamedSoundFillsItsRing)
{
    const std::vector<int> data = samples_of(decode_ogg(generated_sound("click_22050_mono.ogg")));
    const auto sound = make<Sound2D>("click_22050_mono.ogg", true);
    sound->play(true);
    sound->stop();
    // The loop flag of the last play stays: the new ring starts over after the data ...
    sound->play(false);
    // ... and the one-shot play fills it again with silence after the data.
    const std::vector<int> heard = render_left(static_cast<uint32_t>(data.size()) + 1000);
    EXPECT_EQ(head(heard, data.size()), data);
    EXPECT_EQ(std::vector<int>(heard.begin() + static_cast<std::ptrdiff_t>(data.size()), heard.end()),
              std::vector<int>(1000, 0));
    // A pause and a play with the other flag change nothing in the ring.
    sound->pause();
    sound->play(true);
    // Resuming at the old position, past the data, still finds the silence the one-shot fill
    // wrote.
    EXPECT_EQ(render_left(100), std::vector<int>(100, 0));
}

TEST_F(Sound2DTest, ErrorsOfCreate)
{
    // The xWMA header is built with an explicit length of 16 because it contains zero bytes.
    const struct
    {
        const char* what;
        std::string bytes;
        bool streamed;
        int32_t voices;
        std::string text;
    } cases[] = {
        {"blank memory", generated_sound("blank.wav"), false, 1, "wave is blank"},
        {"blank streamed", generated_sound("blank.wav"), true, 1, "wave is blank"},
        {"streamed with two voices", generated_sound("tone_22050_mono.ogg"), true, 2, "streamed buffer must be 1"},
        {"no voices", generated_sound("tone_22050_mono.ogg"), false, 0, "out of memory"},
        {"not a sound", "just text", false, 1, "unknown sound stream format"},
        {"xWMA", std::string("RIFF\0\0\0\0XWMAfmt ", 16), true, 1, "unknown sound stream format"},
        {"one frame", riff_wave(format_chunk(WaveFields()) + riff_chunk("data", counting_samples(1))), false, 1,
         "CreateSoundBuffer or buffer too small"},
        {"claims 4 GiB", ogg_claiming("music_22050_stereo.ogg", 0x3FFFFFFF), false, 1,
         "CreateSoundBuffer or buffer too small"},
    };
    for (const auto& c : cases) {
        Sound2D sound(&m_device, c.voices);
        // Each case uses a fresh sound; after the failed create, play, update and stop must not
        // throw and volume reads 0.
        EXPECT_EQ(thrown_text([&] { sound.create(stream_of(c.bytes), c.streamed); }), c.text) << c.what;
        EXPECT_FALSE(sound.playback().has_voices()) << c.what;
        sound.play(false);
        sound.update();
        sound.stop();
        EXPECT_EQ(sound.volume(), 0.0f) << c.what;
    }
    // No failed create leaves a voice registered with the mixer.
    EXPECT_EQ(m_device.mixer()->voice_count(), 0u);
}

TEST_F(Sound2DTest, AMemorySoundWithTwoVoicesPlaysThemInTurn)
{
    const auto sound = make<Sound2D>("tone_22050_mono.wav", false, 2);
    EXPECT_EQ(m_device.mixer()->voice_count(), 2u);
    sound->play(false);
    render_left(100);
    sound->play(false);
    // The second play takes the other voice, so both sound at once and next_voice wraps back to 0.
    EXPECT_TRUE(voice(*sound, 0).is_playing());
    EXPECT_TRUE(voice(*sound, 1).is_playing());
    EXPECT_EQ(sound->playback().next_voice(), 0);
    sound->pause();
    // Pause stops both voices and leaves next_voice at 1, the voice the following play starts.
    EXPECT_EQ(sound->playback().next_voice(), 1);
    EXPECT_FALSE(voice(*sound, 0).is_playing());
    EXPECT_FALSE(voice(*sound, 1).is_playing());
    sound->play(false);
    EXPECT_EQ(cursor(*sound), 200u);
    EXPECT_TRUE(voice(*sound, 1).is_playing());
}

TEST_F(Sound2DTest, DestroyingASoundStopsAndRemovesItsVoices)
{
    {
        const auto sound = make<Sound2D>("music_22050_stereo.ogg", true);
        sound->play(true);
        EXPECT_EQ(m_device.mixer()->voice_count(), 1u);
    }
    // Leaving the scope destroyed the sound, which removed its voice and silenced the mix.
    EXPECT_EQ(m_device.mixer()->voice_count(), 0u);
    EXPECT_EQ(render_left(10), std::vector<int>(10, 0));
}

TEST_F(Sound2DTest, Durations)
{
    EXPECT_FLOAT_EQ(make<Sound2D>("tone_22050_mono.wav", false)->duration(), 1.0f);
    EXPECT_FLOAT_EQ(make<Sound2D>("tone_22050_mono.ogg", true)->duration(), 1.0f);
    // A 5513-frame 8-bit stereo wave at 11025 Hz lasts 5513/11025 s.
    EXPECT_NEAR(make<Sound2D>("tone_11025_stereo_8bit.wav", false)->duration(), 5513.0f / 11025.0f, 1e-6f);
    // A sound that was never created reports zero.
    EXPECT_EQ(Sound2D(&m_device, 1).duration(), 0.0f);
}

TEST(Sound2DWithoutMixer, EverythingIsSilentAndNothingFails)
{
    // A null output leaves the device without a mixer, so create makes no voices.
    DX8SoundDevice device(nullptr, true, nullptr);
    EXPECT_FALSE(device.mixer());
    Sound2D sound(&device, 1);
    sound.create(stream_of(generated_sound("tone_22050_mono.ogg")), true);
    EXPECT_FALSE(sound.playback().has_voices());
    sound.play(true);
    sound.update();
    sound.pause();
    sound.stop();
    sound.set_volume(0.5f);
    sound.set_pan(0.5f);
    EXPECT_EQ(sound.volume(), 0.0f);
    EXPECT_EQ(sound.pan(), 0.0f);
    EXPECT_EQ(sound.duration(), 0.0f);
}

TEST(Sound2DOnTheNullOutput, PlaysOutInTheClocksTime)
{
    FakeClock clock;
    auto output = std::make_shared<NullAudioOutput>(clock, 44100);
    DX8SoundDevice device(nullptr, true, output);
    Sound2D sound(&device, 1);
    sound.create(stream_of(generated_sound("tone_22050_mono.wav")), false);
    sound.play(false);
    // Half a second of clock time plays 11025 frames of the 22050 Hz mono sound, byte 22050.
    clock.now += 500000;
    uint32_t position = 0;
    sound.playback().first_voice()->get_current_position(&position, nullptr);
    EXPECT_EQ(position, 22050u);
    // 1.1 s in all outlasts the one-second tone, so the voice has stopped.
    clock.now += 600000;
    EXPECT_FALSE(sound.playback().first_voice()->is_playing());
}

TEST_F(Sound2DTest, DataEndingOnAChunkBoundaryIsNotPlayedTwice)
{
    // Exactly two chunks of 33074 bytes.
    const std::string samples = counting_samples(33074, 100);
    const std::string file = riff_wave(format_chunk(WaveFields()) + riff_chunk("data", samples));
    const std::vector<int> data = samples_of(std::vector<uint8_t>(samples.begin(), samples.end()));
    for (const bool looped : {false, true}) {
        Sound2D sound(&m_device, 1);
        sound.create(stream_of(file), true);
        sound.play(looped);
        // Close to three data lengths, so the looped sound wraps twice and the one-shot sound runs
        // well past its end.
        const std::vector<int> heard = play_along(sound, 3 * static_cast<uint32_t>(data.size()) - 5000);
        for (size_t i = 0; i < heard.size(); ++i) {
            // Looped expects the data again from its start at each wrap; one-shot expects silence
            // after the data, never a second copy of the last chunk.
            const int expected = looped ? data[i % data.size()] : (i < data.size() ? data[i] : 0);
            ASSERT_EQ(heard[i], expected) << (looped ? "looped " : "one-shot ") << i;
        }
    }
}
