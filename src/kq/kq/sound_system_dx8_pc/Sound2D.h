#pragma once

#include <mutex>

#include "kq/sound_system_dx/DXSound2D.h"
#include "kq/sound_system_dx8_pc/SoundPlayback.h"

namespace kq::sound_system_dx8_pc {

// A 2D sound on the mixer. Every operation holds the sound's own mutex, so
// the music thread and the main thread may both drive it.
class Sound2D : public sound_system_dx::DXSound2D
{
public:
    Sound2D(sound_system::BaseSoundDevice* device, int32_t voice_count);
    ~Sound2D() override;

    void pause() override;
    // 0 without voices.
    float volume() override;
    void set_pan(float pan) override;
    float pan() override;

    // For tests: the playback state, read while nothing else drives the sound.
    const SoundPlayback& playback() const { return m_playback; }

protected:
    void do_create(const std::shared_ptr<std::istream>& stream) override;
    void do_play() override;
    void do_stop() override;
    void do_update() override;
    void apply_volume(float volume) override;
    float do_duration() override;

private:
    // Lock order: ResourceLock, the music-theme manager's mutex, this one,
    // ogg_decoder_mutex. The music mutex is never taken under it.
    std::mutex m_mutex;
    SoundPlayback m_playback;
};

} // namespace kq::sound_system_dx8_pc
