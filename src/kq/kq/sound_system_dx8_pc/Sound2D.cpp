/*
 * Forwards each 2D sound operation from the base class to its SoundPlayback under m_mutex. Volume
 * and pan are converted between the interface's scales (0..1 and -1..1) and the voice's hundredths
 * of a decibel. They are set on and read from voice 0 only.
 */
#include "kq/sound_system_dx8_pc/Sound2D.h"

#include "kq/sound_system_dx8_pc/DX8SoundDevice.h"
#include "kq/sound_system_dx8_pc/MixerBuffer.h"
#include "kq/sound_system_dx8_pc/SoundLevels.h"

namespace kq::sound_system_dx8_pc {

Sound2D::Sound2D(sound_system::BaseSoundDevice* device, int32_t voice_count)
    : DXSound2D(device)
    , m_playback(__FILE__, voice_count, false)
{
}

// The playback releases the voices, which stops them.
Sound2D::~Sound2D() = default;

void Sound2D::do_create(const std::shared_ptr<std::istream>& stream)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto* device = dynamic_cast<const DX8SoundDevice*>(this->device());
    // A device that is not a DX8SoundDevice gives a null mixer, which leaves the sound without
    // voices so later operations do nothing.
    m_playback.create(device != nullptr ? device->mixer() : nullptr, stream, is_streamed(), is_looped());
}

void Sound2D::do_play()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_playback.play(is_looped());
}

void Sound2D::do_stop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_playback.stop(is_looped());
}

void Sound2D::pause()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_playback.pause();
}

void Sound2D::do_update()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_playback.update(is_looped());
}

void Sound2D::apply_volume(float volume)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (MixerBuffer* voice = m_playback.first_voice()) {
        // For example, volume 0.5 becomes level -2500 and volume 1 becomes 0.
        voice->set_volume(volume_to_level(volume));
    }
}

float Sound2D::volume()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int32_t level = 0;
    MixerBuffer* voice = m_playback.first_voice();
    // With no voice, or when the voice cannot report its level, 0 is returned rather than a
    // converted level.
    if (voice == nullptr || !voice->get_volume(&level)) {
        return 0.0f;
    }
    return level_to_volume(level);
}

void Sound2D::set_pan(float pan)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (MixerBuffer* voice = m_playback.first_voice()) {
        // For example, pan -0.5 becomes level -5000.
        voice->set_pan(pan_to_level(pan));
    }
}

float Sound2D::pan()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int32_t level = 0;
    MixerBuffer* voice = m_playback.first_voice();
    if (voice == nullptr || !voice->get_pan(&level)) {
        return 0.0f;
    }
    return level_to_pan(level);
}

float Sound2D::do_duration()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_playback.duration();
}

} // namespace kq::sound_system_dx8_pc
