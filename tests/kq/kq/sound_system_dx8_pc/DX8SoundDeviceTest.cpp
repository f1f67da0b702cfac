/*
 * Tests DX8SoundDevice. Its mixer and listener depend on whether 3D is enabled and whether the
 * audio output starts, and the device registers in the sound device registry either way.
 * RefusingOutput is an output whose start fails; with it, or with no output at all, there is no
 * mixer and sounds report zero volume. One test opens the device's own output. The last test
 * checks that sounds keep the mixer alive after the device is destroyed and still answer volume,
 * pan, pause, play and stop until the last sound releases it.
 */
#include <gtest/gtest.h>

#include "kq/kq/sound_system_dx8_pc/SoundTestData.h"
#include "kq/sound_system/SoundDeviceRegistry.h"
#include "kq/sound_system_dx8_pc/DX8SoundDevice.h"
#include "kq/sound_system_dx8_pc/ManualAudioOutput.h"
#include "kq/sound_system_dx8_pc/Mixer.h"
#include "kq/sound_system_dx8_pc/MixerBuffer.h"
#include "kq/sound_system_dx8_pc/NullAudioOutput.h"
#include "kq/sound_system_dx8_pc/Sound2D.h"
#include "kq/sound_system_dx8_pc/Sound3D.h"

using namespace kq::sound_system_dx8_pc;
using kq::sound_system::sound_device_by_index;
using Vector3 = kq::mathematics::Vector3<float>;

namespace {

// An output that never starts, as when the platform refuses the device.
class RefusingOutput : public BaseAudioOutput
{
public:
    uint32_t frequency() const override { return 44100; }
    // Returning false from start leaves the device without a mixer, as the no-mixer test checks.
    bool start(const std::shared_ptr<Mixer>& /*mixer*/) override { return false; }
    void stop() override {}
};

} // namespace

TEST(DX8SoundDevice, WithThreeDItHasAListenerOverTheMixer)
{
    auto output = std::make_shared<ManualAudioOutput>();
    // With 3D on, listener_interface is the mixer's own listener object.
    DX8SoundDevice device(nullptr, true, output);
    ASSERT_TRUE(device.mixer());
    ASSERT_TRUE(device.listener());
    EXPECT_EQ(device.listener_interface(), &device.mixer()->listener());
    EXPECT_TRUE(device.is_3d_enabled());
    EXPECT_EQ(sound_device_by_index(device.index()), &device);

    // Moving the listener reaches the mixer; creating a 3D sound there moves it first.
    const auto sound = device.create_sound_3d_at(Vector3(3.0f, 4.0f, 5.0f));
    EXPECT_TRUE(std::dynamic_pointer_cast<Sound3D>(sound));
    EXPECT_EQ(device.mixer()->listener().position().x, 3.0f);
    // The factor is set and then applied, after which the mixer's listener reports the new value.
    device.listener()->rolloff_factor() = 2.0f;
    device.listener()->apply_rolloff_factor();
    EXPECT_EQ(device.mixer()->listener().rolloff_factor(), 2.0f);
    EXPECT_TRUE(std::dynamic_pointer_cast<Sound2D>(device.create_sound_2d()));
}

TEST(DX8SoundDevice, WithoutThreeDThereIsNoListenerAndNoThreeDSound)
{
    // Without 3D there is still a mixer, but no listener, and both 3D creators return null.
    DX8SoundDevice device(nullptr, false, std::make_shared<ManualAudioOutput>());
    EXPECT_TRUE(device.mixer());
    EXPECT_FALSE(device.listener());
    EXPECT_FALSE(device.create_sound_3d());
    EXPECT_FALSE(device.create_sound_3d_at(Vector3(1.0f, 0.0f, 0.0f)));
}

TEST(DX8SoundDevice, WithoutAMixerItRegistersAndItsSoundsAreSilent)
{
    // Runs once with a null output and once with a refusing one; neither leaves a mixer.
    for (const std::shared_ptr<BaseAudioOutput>& output :
         {std::shared_ptr<BaseAudioOutput>(), std::shared_ptr<BaseAudioOutput>(std::make_shared<RefusingOutput>())}) {
        DX8SoundDevice device(nullptr, true, output);
        EXPECT_FALSE(device.mixer());
        EXPECT_FALSE(device.listener());
        EXPECT_EQ(sound_device_by_index(device.index()), &device);
        const auto sound = device.create_sound_2d();
        // create, play and stop return normally without a mixer, and the volume reads 0.
        sound->create(kq::test::stream_of(kq::test::generated_sound("tone_22050_mono.wav")), false);
        sound->play(false);
        sound->stop();
        EXPECT_EQ(sound->volume(), 0.0f);
    }
}

TEST(DX8SoundDevice, OpensTheAudioDeviceOrFallsBackToTheClock)
{
    // The tests run with SDL's dummy audio driver; either output will do.
    DX8SoundDevice device(nullptr, true);
    ASSERT_TRUE(device.output());
    EXPECT_TRUE(device.mixer());
    EXPECT_EQ(device.mixer()->frequency(), device.output()->frequency());
}

// The sounds keep the mixer alive, silent and frozen once the output has
// stopped; every operation but create still answers from it.
TEST(DX8SoundDevice, ASoundThatOutlivesItsDeviceStaysSafe)
{
    std::shared_ptr<Sound2D> memory;
    std::shared_ptr<Sound2D> streamed;
    std::shared_ptr<Sound3D> placed;
    std::weak_ptr<Mixer> mixer;
    {
        DX8SoundDevice device(nullptr, true, std::make_shared<NullAudioOutput>());
        // A weak_ptr watches the mixer's lifetime without keeping it alive.
        mixer = device.mixer();
        memory = std::dynamic_pointer_cast<Sound2D>(device.create_sound_2d());
        streamed = std::dynamic_pointer_cast<Sound2D>(device.create_sound_2d());
        placed = std::dynamic_pointer_cast<Sound3D>(device.create_sound_3d());
        ASSERT_TRUE(memory && streamed && placed);
        memory->create(kq::test::stream_of(kq::test::generated_sound("tone_22050_mono.wav")), false);
        streamed->create(kq::test::stream_of(kq::test::generated_sound("music_22050_stereo.ogg")), true);
        placed->create(kq::test::stream_of(kq::test::generated_sound("tone_22050_mono.ogg")), false);
        memory->play(true);
        streamed->play(true);
        placed->play(false);
    }
    // The device is gone, but the three voices remain on the mixer the sounds share.
    ASSERT_FALSE(mixer.expired());
    EXPECT_EQ(mixer.lock()->voice_count(), 3u);
    // Looks at the first voice of a sound's playback; at() throws if there are no voices.
    const auto playing = [](const auto& sound) { return sound->playback().voices().at(0)->is_playing(); };
    EXPECT_TRUE(playing(memory));
    EXPECT_TRUE(playing(streamed));

    for (const std::shared_ptr<Sound2D>& sound : {memory, streamed}) {
        sound->set_volume(0.5f);
        EXPECT_FLOAT_EQ(sound->volume(), 0.5f);
        sound->set_pan(-0.25f);
        EXPECT_FLOAT_EQ(sound->pan(), -0.25f);
        sound->update();
        sound->pause();
        EXPECT_FALSE(playing(sound));
        sound->play(false);
        EXPECT_TRUE(playing(sound));
        // A streamed sound's stop makes its voice again, on the mixer it kept.
        sound->stop();
        EXPECT_FALSE(playing(sound));
        // Voices remain after stop for memory and streamed sounds alike.
        EXPECT_TRUE(sound->playback().has_voices());
    }
    EXPECT_FLOAT_EQ(memory->duration(), 1.0f);
    EXPECT_FLOAT_EQ(streamed->duration(), 10.0f);

    placed->set_position(Vector3(1.0f, 2.0f, 3.0f));
    placed->set_volume(0.5f);
    EXPECT_EQ(placed->playback().voice_3d()->position_3d().z, 3.0f);
    EXPECT_FLOAT_EQ(placed->volume(), 0.5f);
    placed->stop();
    EXPECT_FALSE(playing(placed));
    // stop leaves the voice count at three, so stopping never removes voices from the mixer.
    EXPECT_EQ(mixer.lock()->voice_count(), 3u);

    // The last sound takes the mixer with it.
    memory.reset();
    streamed.reset();
    EXPECT_FALSE(mixer.expired());
    placed.reset();
    EXPECT_TRUE(mixer.expired());
}
