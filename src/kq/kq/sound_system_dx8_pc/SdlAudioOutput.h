#pragma once

#include <memory>

#include "kq/sound_system_dx8_pc/BaseAudioOutput.h"

namespace kq::sound_system_dx8_pc {

// The audio device through SDL: its callback only mixes (float stereo).
class SdlAudioOutput : public BaseAudioOutput
{
public:
    // Empty when SDL opens no audio device.
    static std::shared_ptr<SdlAudioOutput> open();

    ~SdlAudioOutput() override;

    uint32_t frequency() const override { return m_frequency; }
    bool start(const std::shared_ptr<Mixer>& mixer) override;
    void stop() override;

private:
    explicit SdlAudioOutput(uint32_t frequency);

    static void callback(void* output, uint8_t* stream, int length);

    uint32_t m_device;
    uint32_t m_frequency;
    // Set under the device's lock before it is unpaused.
    std::shared_ptr<Mixer> m_mixer;
};

} // namespace kq::sound_system_dx8_pc
