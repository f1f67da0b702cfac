/*
 * Drives Sound3D through the fixture's manual-output device and checks what reaches its mixer
 * voice: defaults, stored versus applied volume, distance attenuation heard in rendered samples,
 * refusal of stereo sources, streamed looping, and values that are only stored. Most tests build
 * the sound with make, reach voice 0 through voice(), and render with render_left or play_along,
 * so mixing runs only as far as a test renders.
 */
#include "kq/kq/sound_system_dx8_pc/SoundFixture.h"

using namespace kq::sound_system_dx8_pc;
using namespace kq::test;
using Vector3 = kq::mathematics::Vector3<float>;

namespace {

class Sound3DTest : public SoundFixture
{
};

} // namespace

// The base reports its own defaults (max distance 100) while the voice holds 1e9 until a setter
// runs; each setter then reaches the voice at once, with no play or update in between.
TEST_F(Sound3DTest, NewSoundsReportTheirDefaultsAndTheVoiceKeepsItsOwnUntilSet)
{
    const auto sound = make<Sound3D>("tone_22050_mono.wav", false);
    const kq::sound_system::BaseSound3D& base = *sound;
    EXPECT_EQ(base.volume(), 1.0f);
    EXPECT_EQ(base.min_distance(), 1.0f);
    EXPECT_EQ(base.max_distance(), 100.0f);
    EXPECT_EQ(voice(*sound).min_distance(), 1.0f);
    EXPECT_EQ(voice(*sound).max_distance(), 1e9f);
    EXPECT_TRUE(voice(*sound).supports_3d());

    sound->set_min_distance(400.0f);
    sound->set_max_distance(900.0f);
    sound->set_position(Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(voice(*sound).min_distance(), 400.0f);
    EXPECT_EQ(voice(*sound).max_distance(), 900.0f);
    EXPECT_EQ(voice(*sound).position_3d().z, 3.0f);
}

TEST_F(Sound3DTest, VolumeIsStoredThenApplied)
{
    const auto sound = make<Sound3D>("tone_22050_mono.ogg", false);
    sound->set_volume(0.5f);
    int32_t level = 0;
    // ASSERT because the level means nothing if the voice refuses the query; afterwards both the
    // sound's volume() and the base's stored volume give back 0.5.
    ASSERT_TRUE(voice(*sound).get_volume(&level));
    EXPECT_EQ(level, -2500);
    EXPECT_FLOAT_EQ(sound->volume(), 0.5f);
    EXPECT_FLOAT_EQ(static_cast<kq::sound_system::BaseSound3D&>(*sound).volume(), 0.5f);
}

TEST_F(Sound3DTest, AttenuationAtTheDistanceBounds)
{
    const std::string bytes = generated_sound("tone_22050_mono.wav");
    // The reference samples skip the 44 header bytes where this file's data starts, so data[k] is
    // frame k of the tone.
    const std::vector<int> data = samples_of(std::vector<uint8_t>(bytes.begin() + 44, bytes.end()));
    const auto sound = make<Sound3D>("tone_22050_mono.wav", false);
    sound->set_min_distance(400.0f);
    sound->set_max_distance(900.0f);
    sound->play(true);
    // Full gain up to min_distance, then min_distance over distance, e.g. 400 / 800 = 0.5 at z 800
    // and 400 / 899 just inside the bound, and silence from max_distance on.
    const struct
    {
        float z;
        double gain;
    } cases[] = {{0.0f, 1.0}, {300.0f, 1.0}, {400.0f, 1.0}, {800.0f, 0.5}, {899.0f, 400.0 / 899.0}, {900.0f, 0.0},
                 {1200.0f, 0.0}};
    // frame tracks how far the looping tone has played across all cases, so each stretch is
    // compared with the data from where the previous one stopped, wrapping with the modulo.
    uint32_t frame = 0;
    for (const auto& c : cases) {
        sound->set_position(Vector3(0.0f, 0.0f, c.z));
        // A stretch where the tone is loud enough to tell the gains apart.
        const std::vector<int> heard = render_left(2000);
        for (uint32_t i = 0; i < heard.size(); i += 97) {
            // Every 97th sample is checked; the tolerance of 1 covers the rounding in render_left.
            EXPECT_NEAR(heard[i], data[(frame + i) % data.size()] * c.gain, 1.0) << c.z;
        }
        frame += 2000;
    }
}

TEST_F(Sound3DTest, ThreeDSoundsAreMono)
{
    Sound3D sound(&m_device, 1);
    EXPECT_EQ(thrown_text([&] { sound.create(stream_of(generated_sound("tone_11025_stereo_8bit.wav")), false); }),
              "CreateSoundBuffer or buffer too small");
    EXPECT_EQ(thrown_text([&] { sound.create(stream_of(generated_sound("music_22050_stereo.ogg")), true); }),
              "CreateSoundBuffer or buffer too small");
    // Both stereo sources, loaded and streamed, throw from create, and the failed creates leave no
    // voice behind.
    EXPECT_FALSE(sound.playback().has_voices());
}

TEST_F(Sound3DTest, AStreamedThreeDSoundLoops)
{
    const std::vector<int> data = samples_of(decode_ogg(generated_sound("tone_22050_mono.ogg")));
    const auto sound = make<Sound3D>("tone_22050_mono.ogg", true);
    EXPECT_EQ(voice(*sound).flags(), 0x30090u);
    sound->play(true);
    // Three seconds rendered in steps with update between them: the stream must refill and wrap so
    // that the heard samples equal the decoded tone repeated.
    const std::vector<int> heard = play_along(*sound, 3 * rate);
    for (size_t i = 0; i < heard.size(); ++i) {
        ASSERT_EQ(heard[i], data[i % data.size()]) << i;
    }
}

TEST_F(Sound3DTest, ReverbIsNotImplemented)
{
    const auto sound = make<Sound3D>("tone_22050_mono.wav", false);
    EXPECT_EQ(thrown_text([&] { sound->apply_reverb_mix(); }), "NOT_IMPLEMENTED_POINT_REACHED AT {0}({1}) ");
    EXPECT_EQ(thrown_text([&] { sound->apply_reverb_properties(); }), "NOT_IMPLEMENTED_POINT_REACHED AT {0}({1}) ");
    // The cone reaches the voice without complaint, odd angles included.
    kq::sound_system::SoundCone cone;
    cone.m_inside_angle = -5.0f;
    cone.m_outside_angle = 90.5f;
    sound->set_cone(cone);
    // The cone and velocity come back as stored, with no range check on the angles.
    EXPECT_EQ(sound->cone().m_outside_angle, 90.5f);
    sound->set_velocity(Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(sound->velocity().y, 2.0f);
}

TEST(Sound3DWithoutMixer, KeepsTheStoredValues)
{
    DX8SoundDevice device(nullptr, true, nullptr);
    Sound3D sound(&device, 1);
    sound.create(stream_of(generated_sound("tone_22050_mono.wav")), false);
    sound.set_position(Vector3(5.0f, 6.0f, 7.0f));
    sound.set_min_distance(10.0f);
    sound.set_max_distance(20.0f);
    sound.set_volume(0.25f);
    sound.play(true);
    EXPECT_EQ(sound.position().x, 5.0f);
    EXPECT_EQ(sound.min_distance(), 10.0f);
    EXPECT_EQ(sound.max_distance(), 20.0f);
    EXPECT_EQ(static_cast<kq::sound_system::BaseSound3D&>(sound).volume(), 0.25f);
    // With no output device the stored values survive, but the sound's own volume and duration
    // read 0 while the base still holds 0.25.
    EXPECT_EQ(sound.volume(), 0.0f);
    EXPECT_EQ(sound.duration(), 0.0f);
}
