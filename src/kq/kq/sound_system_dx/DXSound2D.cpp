/*
 * Forwards the owning device to the 2D sound base; nothing else is added.
 */
#include "kq/sound_system_dx/DXSound2D.h"

namespace kq::sound_system_dx {

DXSound2D::DXSound2D(sound_system::BaseSoundDevice* device)
    : BaseSound2D(device)
{
}

DXSound2D::~DXSound2D() = default;

} // namespace kq::sound_system_dx
