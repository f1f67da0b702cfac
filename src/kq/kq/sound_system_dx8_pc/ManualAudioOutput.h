#pragma once

#include <vector>

#include "kq/sound_system_dx8_pc/BaseAudioOutput.h"

namespace kq::sound_system_dx8_pc {

// For tests: the cursors move only when render is called, by exactly the
// frames asked for, and the mixed frames are handed back.
class ManualAudioOutput : public BaseAudioOutput
{
public:
    explicit ManualAudioOutput(uint32_t frequency = 44100);

    uint32_t frequency() const override { return m_frequency; }
    bool start(const std::shared_ptr<Mixer>& mixer) override;
    void stop() override;

    // Interleaved stereo, 2 floats a frame; empty when not started.
    std::vector<float> render(uint32_t frames);
    // Advances without mixing.
    void skip(uint32_t frames);

private:
    uint32_t m_frequency;
    std::shared_ptr<Mixer> m_mixer;
};

} // namespace kq::sound_system_dx8_pc
