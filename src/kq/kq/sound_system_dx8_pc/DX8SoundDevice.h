#pragma once

#include <memory>

#include "kq/sound_system_dx/DXSoundDevice.h"

namespace kq::sound_system_dx8_pc {

class BaseAudioOutput;
class Mixer;
class MixerListener;

// The sound device on our mixer. Its output decides what moves the cursors:
// the audio device, the clock (no audio device) or a test. Without an output
// (or one that cannot start) it has no mixer, and its sounds are silent.
class DX8SoundDevice : public sound_system_dx::DXSoundDevice
{
public:
    // SDL audio when a device opens, else the clock-driven null output.
    DX8SoundDevice(void* window, bool enable_3d);
    DX8SoundDevice(void* window, bool enable_3d, std::shared_ptr<BaseAudioOutput> output);
    ~DX8SoundDevice() override;

    void init() override;
    std::shared_ptr<sound_system::BaseSound2D> create_sound_2d() override;
    std::shared_ptr<sound_system::BaseSound3D> create_sound_3d() override;

    // Null when the device has no mixer.
    const std::shared_ptr<Mixer>& mixer() const { return m_mixer; }
    const std::shared_ptr<BaseAudioOutput>& output() const { return m_output; }
    void* window() const { return m_window; }
    MixerListener* listener_interface() const { return m_listener_interface; }

private:
    std::shared_ptr<Mixer> m_mixer;
    std::shared_ptr<BaseAudioOutput> m_output;
    void* m_window;
    MixerListener* m_listener_interface;
};

// The output the platform offers: SDL audio when a device opens, else the
// null output driven by the system clock.
std::shared_ptr<BaseAudioOutput> open_audio_output();

} // namespace kq::sound_system_dx8_pc
