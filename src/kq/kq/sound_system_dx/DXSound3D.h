#pragma once

#include "kq/sound_system/BaseSound3D.h"

namespace kq::sound_system_dx {

// The layer of the platform's 3D sounds; it passes the device through.
class DXSound3D : public sound_system::BaseSound3D
{
public:
    explicit DXSound3D(sound_system::BaseSoundDevice* device);
    ~DXSound3D() override;
};

} // namespace kq::sound_system_dx
