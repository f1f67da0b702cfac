#pragma once

#include "kq/sound_system_dx/DXSound3D.h"
#include "kq/sound_system_dx8_pc/SoundPlayback.h"

namespace kq::sound_system_dx8_pc {

// A 3D sound on the mixer: mono, heard against the device's listener. The
// stored 3D values reach the voice only through the apply operations. Every
// operation holds the sound's own mutex, which the base class keeps with
// the values it guards.
class Sound3D : public sound_system_dx::DXSound3D
{
public:
    Sound3D(sound_system::BaseSoundDevice* device, int32_t voice_count);
    ~Sound3D() override;

    void pause() override;
    void apply_position() override;
    void apply_volume() override;
    void apply_velocity() override;
    void apply_max_distance() override;
    void apply_min_distance() override;
    void apply_cone() override;
    // Not supported: they throw.
    void apply_reverb_mix() override;
    void apply_reverb_properties() override;

    // The voice's volume, 0 to 1 (0 without voices); BaseSound3D::volume is the stored one.
    float volume();

    const SoundPlayback& playback() const { return m_playback; }

protected:
    void do_create(const std::shared_ptr<std::istream>& stream) override;
    void do_play() override;
    void do_stop() override;
    void do_update() override;
    float do_duration() override;

private:
    SoundPlayback m_playback;
};

} // namespace kq::sound_system_dx8_pc
