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
