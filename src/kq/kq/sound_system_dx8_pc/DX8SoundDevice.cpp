/*
 * Builds the device on a Mixer fed by an audio output. The two-argument constructor tries SDL
 * audio and falls back to the null output. init creates a mixer at the output's frequency and
 * keeps it only if the output starts; with 3D enabled it also installs a Listener over the mixer's
 * listener. The destructor detaches the listener and stops the output before dropping the mixer,
 * so the output no longer calls into it.
 */
#include "kq/sound_system_dx8_pc/DX8SoundDevice.h"

#include "kq/sound_system_dx8_pc/Listener.h"
#include "kq/sound_system_dx8_pc/Mixer.h"
#include "kq/sound_system_dx8_pc/NullAudioOutput.h"
#include "kq/sound_system_dx8_pc/SdlAudioOutput.h"
#include "kq/sound_system_dx8_pc/Sound2D.h"
#include "kq/sound_system_dx8_pc/Sound3D.h"

namespace kq::sound_system_dx8_pc {

std::shared_ptr<BaseAudioOutput> open_audio_output()
{
    if (std::shared_ptr<SdlAudioOutput> sdl = SdlAudioOutput::open()) {
        return sdl;
    }
    return std::make_shared<NullAudioOutput>();
}

DX8SoundDevice::DX8SoundDevice(void* window, bool enable_3d)
    : DX8SoundDevice(window, enable_3d, open_audio_output())
{
}

DX8SoundDevice::DX8SoundDevice(void* window, bool enable_3d, std::shared_ptr<BaseAudioOutput> output)
    : DXSoundDevice(enable_3d)
    , m_output(std::move(output))
    , m_window(window)
    , m_listener_interface(nullptr)
{
    init();
}

DX8SoundDevice::~DX8SoundDevice()
{
    set_listener(nullptr);
    m_listener_interface = nullptr;
    if (m_output) {
        m_output->stop();
    }
    // Sounds that still hold voices keep the mixer alive, silent.
    m_mixer.reset();
}

void DX8SoundDevice::init()
{
    // A mixer already present makes a second init change nothing; with no output there is nothing
    // to drive a mixer.
    if (m_mixer || !m_output) {
        return;
    }
    auto mixer = std::make_shared<Mixer>(m_output->frequency());
    // A refused start leaves m_mixer null, and this device's sounds stay silent.
    if (!m_output->start(mixer)) {
        return;
    }
    m_mixer = mixer;
    if (!is_3d_enabled()) {
        return;
    }
    // The listener's defaults are the mixer's; nothing is sent now.
    m_listener_interface = &m_mixer->listener();
    set_listener(std::make_shared<Listener>(m_listener_interface));
}

std::shared_ptr<sound_system::BaseSound2D> DX8SoundDevice::create_sound_2d()
{
    return std::make_shared<Sound2D>(this, 1);
}

std::shared_ptr<sound_system::BaseSound3D> DX8SoundDevice::create_sound_3d()
{
    if (!is_3d_enabled()) {
        // Empty on a device without 3D; the resource context passes this on as an empty resource.
        return nullptr;
    }
    return std::make_shared<Sound3D>(this, 1);
}

} // namespace kq::sound_system_dx8_pc
