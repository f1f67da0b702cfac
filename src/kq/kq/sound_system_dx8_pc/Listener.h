#pragma once

#include "kq/sound_system_dx/DXListener.h"

namespace kq::sound_system_dx8_pc {

class MixerListener;

// Passes the stored values to the mixer's listener. It borrows the device's
// listener interface: the device outlives it.
class Listener : public sound_system_dx::DXListener
{
public:
    explicit Listener(MixerListener* listener);
    ~Listener() override;

    void apply_position() override;
    void apply_velocity() override;
    void apply_orientation() override;
    void apply_distance_factor() override;
    void apply_doppler_factor() override;
    void apply_rolloff_factor() override;

private:
    MixerListener* m_listener;
};

} // namespace kq::sound_system_dx8_pc
