/*
 * Forwards the owning device to the 3D sound base; nothing else is added.
 */
#include "kq/sound_system_dx/DXSound3D.h"

namespace kq::sound_system_dx {

DXSound3D::DXSound3D(sound_system::BaseSoundDevice* device)
    : BaseSound3D(device)
{
}

DXSound3D::~DXSound3D() = default;

} // namespace kq::sound_system_dx
