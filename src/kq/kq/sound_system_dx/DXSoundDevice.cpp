/*
 * Passes the 3D switch to the base device; this layer keeps no state.
 */
#include "kq/sound_system_dx/DXSoundDevice.h"

namespace kq::sound_system_dx {

DXSoundDevice::DXSoundDevice(bool enable_3d)
    : BaseSoundDevice(enable_3d)
{
}

DXSoundDevice::~DXSoundDevice() = default;

} // namespace kq::sound_system_dx
