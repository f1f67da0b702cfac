#pragma once

#include "kq/sound_system/BaseSoundDevice.h"

namespace kq::sound_system_dx {

// The layer of the platform's sound devices; it adds nothing.
class DXSoundDevice : public sound_system::BaseSoundDevice
{
public:
    explicit DXSoundDevice(bool enable_3d);
    ~DXSoundDevice() override;
};

} // namespace kq::sound_system_dx
