/*
 * Stands in for an audio device. Start hands the mixer the clock so its cursors advance with time,
 * and stop, also run by the destructor, returns the mixer to render-driven cursors.
 */
#include "kq/sound_system_dx8_pc/NullAudioOutput.h"

#include "kq/sound_system_dx8_pc/Mixer.h"

namespace kq::sound_system_dx8_pc {

NullAudioOutput::NullAudioOutput(system_tools::BaseClock& clock, uint32_t frequency)
    : m_clock(clock)
    , m_frequency(frequency)
{
}

NullAudioOutput::~NullAudioOutput()
{
    stop();
}

bool NullAudioOutput::start(const std::shared_ptr<Mixer>& mixer)
{
    if (!mixer) {
        return false;
    }
    stop();
    m_mixer = mixer;
    m_mixer->drive_by_clock(&m_clock);
    return true;
}

void NullAudioOutput::stop()
{
    if (m_mixer) {
        m_mixer->drive_by_clock(nullptr);
        m_mixer.reset();
    }
}

} // namespace kq::sound_system_dx8_pc
