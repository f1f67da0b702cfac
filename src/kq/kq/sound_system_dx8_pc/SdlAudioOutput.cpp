/*
 * Opens the SDL audio device for float stereo at a fixed rate and feeds it from a Mixer. open
 * initializes the audio subsystem and opens the device paused, with callback as its callback.
 * start hands over the mixer under the device lock and unpauses. stop closes the device and quits
 * the subsystem. callback runs on SDL's audio thread and either renders through the mixer or
 * writes silence.
 */
#include "kq/sound_system_dx8_pc/SdlAudioOutput.h"

#include <cstring>

#include <SDL.h>

#include "kq/sound_system_dx8_pc/Mixer.h"

namespace kq::sound_system_dx8_pc {

namespace {

constexpr int output_frequency = 44100;
constexpr Uint16 output_frames = 1024;

} // namespace

std::shared_ptr<SdlAudioOutput> SdlAudioOutput::open()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return nullptr;
    }
    // The object exists before the spec is filled so that its address can be the callback's
    // userdata.
    std::shared_ptr<SdlAudioOutput> output(new SdlAudioOutput(output_frequency));
    SDL_AudioSpec wanted{};
    wanted.freq = output_frequency;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = output_frames;
    wanted.callback = &SdlAudioOutput::callback;
    wanted.userdata = output.get();
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to what the hardware wants. The
    // device opens paused, so the callback cannot run before start.
    output->m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    // The destructor's stop returns early for device 0, so the subsystem started above must be
    // quit here.
    if (output->m_device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return output;
}

SdlAudioOutput::SdlAudioOutput(uint32_t frequency)
    : m_device(0)
    , m_frequency(frequency)
{
}

SdlAudioOutput::~SdlAudioOutput()
{
    stop();
}

bool SdlAudioOutput::start(const std::shared_ptr<Mixer>& mixer)
{
    if (m_device == 0 || !mixer) {
        return false;
    }
    // The lock keeps a running callback from reading m_mixer while it is replaced.
    SDL_LockAudioDevice(m_device);
    m_mixer = mixer;
    SDL_UnlockAudioDevice(m_device);
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void SdlAudioOutput::stop()
{
    if (m_device == 0) {
        return;
    }
    // Closing waits for a running callback to return.
    SDL_CloseAudioDevice(m_device);
    // Zeroing the device makes a second stop, such as the destructor's, do nothing.
    m_device = 0;
    m_mixer.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::callback(void* output, uint8_t* stream, int length)
{
    SdlAudioOutput* self = static_cast<SdlAudioOutput*>(output);
    // Bytes to frames of two floats each: 8192 bytes give 1024 frames.
    const uint32_t frames = static_cast<uint32_t>(length) / (2 * sizeof(float));
    if (!self->m_mixer) {
        std::memset(stream, 0, static_cast<size_t>(length));
        return;
    }
    self->m_mixer->render(reinterpret_cast<float*>(stream), frames);
}

} // namespace kq::sound_system_dx8_pc
