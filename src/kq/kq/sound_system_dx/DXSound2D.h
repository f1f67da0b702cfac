#pragma once

#include "kq/sound_system/BaseSound2D.h"

namespace kq::sound_system_dx {

// The layer of the platform's 2D sounds; it passes the device through.
class DXSound2D : public sound_system::BaseSound2D
{
public:
    explicit DXSound2D(sound_system::BaseSoundDevice* device);
    ~DXSound2D() override;
};

} // namespace kq::sound_system_dx
