#pragma once

#include "kq/sound_system_dx8_pc/BaseAudioOutput.h"
#include "kq/system_tools/BaseClock.h"

namespace kq::sound_system_dx8_pc {

// No audio device: the buffers are real and their cursors follow the clock,
// so the game's timing is the same with or without sound hardware; nothing
// is heard.
class NullAudioOutput : public BaseAudioOutput
{
public:
    explicit NullAudioOutput(system_tools::BaseClock& clock = system_tools::system_clock(),
                             uint32_t frequency = 44100);
    ~NullAudioOutput() override;

    uint32_t frequency() const override { return m_frequency; }
    bool start(const std::shared_ptr<Mixer>& mixer) override;
    void stop() override;

private:
    system_tools::BaseClock& m_clock;
    uint32_t m_frequency;
    std::shared_ptr<Mixer> m_mixer;
};

} // namespace kq::sound_system_dx8_pc
