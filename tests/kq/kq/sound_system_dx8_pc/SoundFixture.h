#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "kq/kq/sound_system_dx8_pc/SoundTestData.h"
#include "kq/sound_system_dx8_pc/DX8SoundDevice.h"
#include "kq/sound_system_dx8_pc/ManualAudioOutput.h"
#include "kq/sound_system_dx8_pc/Mixer.h"
#include "kq/sound_system_dx8_pc/MixerBuffer.h"
#include "kq/sound_system_dx8_pc/Sound2D.h"
#include "kq/sound_system_dx8_pc/Sound3D.h"

namespace kq::test {

// A device on the manual output at the generated sounds' rate, so one output
// frame is one sound frame and a rendered sample is the sound's own sample.
class SoundFixture : public ::testing::Test
{
protected:
    static constexpr uint32_t rate = 22050;

    std::shared_ptr<sound_system_dx8_pc::ManualAudioOutput> m_output =
        std::make_shared<sound_system_dx8_pc::ManualAudioOutput>(rate);
    sound_system_dx8_pc::DX8SoundDevice m_device{nullptr, true, m_output};

    template <class Sound>
    std::shared_ptr<Sound> make(const std::string& name, bool streamed, int32_t voices = 1)
    {
        auto sound = std::make_shared<Sound>(&m_device, voices);
        sound->create(stream_of(generated_sound(name)), streamed);
        return sound;
    }

    template <class Sound>
    static sound_system_dx8_pc::MixerBuffer& voice(const Sound& sound, size_t index = 0)
    {
        return *sound.playback().voices().at(index);
    }

    template <class Sound>
    static uint32_t cursor(const Sound& sound)
    {
        uint32_t position = 0;
        voice(sound).get_current_position(&position, nullptr);
        return position;
    }

    // The left channel of the next frames, back in 16-bit sample values.
    std::vector<int> render_left(uint32_t frames)
    {
        const std::vector<float> out = m_output->render(frames);
        std::vector<int> left(frames);
        for (uint32_t i = 0; i < frames; ++i) {
            left[i] = static_cast<int>(std::lround(out[2 * i] * 32768.0f));
        }
        return left;
    }

    // Renders in steps of about 50 ms, updating the sound after each, as the
    // music thread does.
    template <class Sound>
    std::vector<int> play_along(Sound& sound, uint32_t frames, uint32_t step = 1102)
    {
        std::vector<int> left;
        while (left.size() < frames) {
            const uint32_t count = std::min<uint32_t>(step, frames - static_cast<uint32_t>(left.size()));
            const std::vector<int> part = render_left(count);
            left.insert(left.end(), part.begin(), part.end());
            sound.update();
        }
        return left;
    }
};

// 16-bit little-endian PCM as sample values; every channel-th one from first.
inline std::vector<int> samples_of(const std::vector<uint8_t>& pcm, int channels = 1, int first = 0)
{
    std::vector<int> samples;
    for (size_t i = static_cast<size_t>(first) * 2; i + 1 < pcm.size(); i += static_cast<size_t>(channels) * 2) {
        samples.push_back(static_cast<int16_t>(static_cast<uint16_t>(pcm[i] | (pcm[i + 1] << 8))));
    }
    return samples;
}

} // namespace kq::test
