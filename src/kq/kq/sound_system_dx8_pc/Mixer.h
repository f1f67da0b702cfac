#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "kq/sound_system_dx8_pc/MixerListener.h"
#include "kq/sound_system_dx8_pc/MixerVoice.h"
#include "kq/sound_system_dx8_pc/SoundBufferDescription.h"
#include "kq/system_tools/BaseClock.h"

namespace kq::sound_system_dx8_pc {

class MixerBuffer;

// Our own mixer behind the sound buffers: PCM buffers with free-running play
// cursors, volume and pan in hundredths of a decibel, 3D placement against
// one listener, mixed into interleaved float stereo at the output frequency.
// One short lock guards the voices; the audio thread only takes it to mix
// (never a sound's own lock or the decoder lock), and a removed voice is
// never touched again, because removal happens under the same lock.
class Mixer : public std::enable_shared_from_this<Mixer>
{
public:
    explicit Mixer(uint32_t frequency);
    ~Mixer();

    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    uint32_t frequency() const { return m_frequency; }

    // A new stopped buffer of zero bytes at cursor 0; empty when the
    // description is refused (size out of range, a format it cannot play,
    // a 3D buffer that is not mono or asks for pan).
    std::shared_ptr<MixerBuffer> create_buffer(const SoundBufferDescription& description);

    // Mixes frames output frames into output (2 floats a frame), advancing
    // every playing cursor; a null output only advances them.
    void render(float* output, uint32_t frames);

    // With a clock, the cursors follow its time instead of render calls: every
    // operation first advances them by the frames that time has passed.
    void drive_by_clock(system_tools::BaseClock* clock);

    MixerListener& listener() { return m_listener; }
    // Voices mixed: every buffer that exists, playing or not.
    size_t voice_count();

    // Takes the lock and brings clock-driven cursors up to date.
    std::unique_lock<std::mutex> lock();

    // The gain of a volume in hundredths of a decibel: 10^(v/2000), 0 at -10000.
    static float volume_gain(int32_t volume);
    // A voice at this volume or below is mixed with a gain of 0: where the
    // sounds' volume 0 lands (SoundLevels.h).
    static constexpr int32_t silent_volume = -5000;

private:
    friend class MixerBuffer;

    void add_voice(const std::shared_ptr<MixerVoice>& voice);
    void remove_voice(const MixerVoice* voice);
    void catch_up_locked();
    void mix_locked(float* output, uint32_t frames);
    void gains_locked(const MixerVoice& voice, float& left, float& right) const;

    const uint32_t m_frequency;
    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<MixerVoice>> m_voices;
    MixerListener m_listener;
    system_tools::BaseClock* m_clock;
    int64_t m_clock_start;
    uint64_t m_clock_frames;
};

} // namespace kq::sound_system_dx8_pc
