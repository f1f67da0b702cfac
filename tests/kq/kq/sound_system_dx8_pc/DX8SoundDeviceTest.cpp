#include <gtest/gtest.h>

#include "kq/kq/sound_system_dx8_pc/SoundTestData.h"
#include "kq/sound_system/SoundDeviceRegistry.h"
#include "kq/sound_system_dx8_pc/DX8SoundDevice.h"
#include "kq/sound_system_dx8_pc/ManualAudioOutput.h"
#include "kq/sound_system_dx8_pc/Mixer.h"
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
    bool start(const std::shared_ptr<Mixer>& /*mixer*/) override { return false; }
    void stop() override {}
};

} // namespace

TEST(DX8SoundDevice, WithThreeDItHasAListenerOverTheMixer)
{
    auto output = std::make_shared<ManualAudioOutput>();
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
    device.listener()->rolloff_factor() = 2.0f;
    device.listener()->apply_rolloff_factor();
    EXPECT_EQ(device.mixer()->listener().rolloff_factor(), 2.0f);
    EXPECT_TRUE(std::dynamic_pointer_cast<Sound2D>(device.create_sound_2d()));
}

TEST(DX8SoundDevice, WithoutThreeDThereIsNoListenerAndNoThreeDSound)
{
    DX8SoundDevice device(nullptr, false, std::make_shared<ManualAudioOutput>());
    EXPECT_TRUE(device.mixer());
    EXPECT_FALSE(device.listener());
    EXPECT_FALSE(device.create_sound_3d());
    EXPECT_FALSE(device.create_sound_3d_at(Vector3(1.0f, 0.0f, 0.0f)));
}

TEST(DX8SoundDevice, WithoutAMixerItRegistersAndItsSoundsAreSilent)
{
    for (const std::shared_ptr<BaseAudioOutput>& output :
         {std::shared_ptr<BaseAudioOutput>(), std::shared_ptr<BaseAudioOutput>(std::make_shared<RefusingOutput>())}) {
        DX8SoundDevice device(nullptr, true, output);
        EXPECT_FALSE(device.mixer());
        EXPECT_FALSE(device.listener());
        EXPECT_EQ(sound_device_by_index(device.index()), &device);
        const auto sound = device.create_sound_2d();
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

TEST(DX8SoundDevice, ASoundThatOutlivesItsDeviceStaysSafe)
{
    std::shared_ptr<kq::sound_system::BaseSound2D> sound;
    {
        DX8SoundDevice device(nullptr, true, std::make_shared<NullAudioOutput>());
        sound = device.create_sound_2d();
        sound->create(kq::test::stream_of(kq::test::generated_sound("tone_22050_mono.wav")), false);
        sound->play(true);
    }
    sound.reset();
}
