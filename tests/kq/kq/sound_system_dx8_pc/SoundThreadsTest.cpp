#include "kq/kq/sound_system_dx8_pc/SoundFixture.h"

#include <atomic>
#include <thread>

using namespace kq::sound_system_dx8_pc;
using namespace kq::test;

namespace {

class SoundThreads : public SoundFixture
{
};

} // namespace

// The audio thread mixes while a music thread updates and plays a streamed
// sound and the main thread makes, plays and drops effect sounds: no
// deadlock, and (under the sanitizers) no access to a voice that is gone.
TEST_F(SoundThreads, MixingWhileSoundsAreDrivenAndDestroyed)
{
    const std::string effect = generated_sound("tone_22050_mono.wav");
    const auto music = make<Sound2D>("music_22050_stereo.ogg", true);
    std::atomic<bool> done{false};
    std::thread audio([&] {
        while (!done) {
            m_output->render(512);
        }
    });
    std::thread music_thread([&] {
        for (int i = 0; i < 300; ++i) {
            music->play(true);
            music->set_volume(static_cast<float>(i % 10) / 10.0f);
            music->update();
            if (i % 97 == 0) {
                music->stop();
            }
        }
    });
    for (int i = 0; i < 100; ++i) {
        auto sound = std::make_shared<Sound2D>(&m_device, 1);
        sound->create(stream_of(effect), false);
        sound->play(i % 2 == 0);
        music->volume();
    }
    music_thread.join();
    done = true;
    audio.join();
    EXPECT_EQ(m_device.mixer()->voice_count(), 1u);
}

// The music thread moves a 3D sound while the main thread reads its stored
// values and the audio thread mixes it: every read sees one whole value,
// and the voice ends with the last one stored.
TEST_F(SoundThreads, ThreeDValuesAreReadAndWrittenWhole)
{
    using Vector3 = kq::mathematics::Vector3<float>;
    const auto cone_of = [](float k) {
        kq::sound_system::SoundCone cone;
        cone.m_inside_angle = k;
        cone.m_outside_angle = k;
        cone.m_orientation = Vector3(k, k, k);
        return cone;
    };
    const auto sound = make<Sound3D>("tone_22050_mono.ogg", false);
    sound->set_cone(cone_of(0.0f));
    sound->play(true);
    std::atomic<bool> done{false};
    std::thread audio([&] {
        while (!done) {
            m_output->render(256);
        }
    });
    std::thread mover([&] {
        for (int i = 1; i <= 5000; ++i) {
            const float k = static_cast<float>(i);
            sound->set_position(Vector3(k, k, k));
            sound->set_cone(cone_of(k));
            sound->set_min_distance(k);
        }
    });
    int torn = 0;
    for (int i = 0; i < 5000; ++i) {
        const Vector3 p = sound->position();
        const kq::sound_system::SoundCone c = sound->cone();
        if (p.x != p.y || p.y != p.z || c.m_inside_angle != c.m_outside_angle || c.m_orientation.x != c.m_orientation.z) {
            ++torn;
        }
    }
    mover.join();
    done = true;
    audio.join();
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(sound->position().z, 5000.0f);
    EXPECT_EQ(voice(*sound).position_3d().z, 5000.0f);
    EXPECT_EQ(voice(*sound).min_distance(), 5000.0f);
}
