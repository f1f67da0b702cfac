/*
 * A test output that holds the mixer from start until stop and runs it only on request. render
 * mixes into a fresh buffer of two floats a frame, and skip passes a null buffer so the voices
 * advance without mixing.
 */
#include "kq/sound_system_dx8_pc/ManualAudioOutput.h"

#include "kq/sound_system_dx8_pc/Mixer.h"

namespace kq::sound_system_dx8_pc {

ManualAudioOutput::ManualAudioOutput(uint32_t frequency)
    : m_frequency(frequency)
{
}

bool ManualAudioOutput::start(const std::shared_ptr<Mixer>& mixer)
{
    m_mixer = mixer;
    // Starting with an empty mixer reports failure.
    return m_mixer != nullptr;
}

void ManualAudioOutput::stop()
{
    m_mixer.reset();
}

std::vector<float> ManualAudioOutput::render(uint32_t frames)
{
    std::vector<float> output;
    if (m_mixer) {
        output.resize(static_cast<size_t>(frames) * 2);
        m_mixer->render(output.data(), frames);
    }
    return output;
}

void ManualAudioOutput::skip(uint32_t frames)
{
    if (m_mixer) {
        m_mixer->render(nullptr, frames);
    }
}

} // namespace kq::sound_system_dx8_pc
