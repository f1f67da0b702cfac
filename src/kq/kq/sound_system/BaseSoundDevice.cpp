/*
 * Registers the device on construction to get its index, and removes it on destruction so the slot
 * can be reused. Creating a 3D sound at a point moves the listener there first.
 */
#include "kq/sound_system/BaseSoundDevice.h"

#include "kq/sound_system/BaseSound3D.h"
#include "kq/sound_system/SoundDeviceRegistry.h"

namespace kq::sound_system {

// The registry's slot number becomes the device index, so the device must be registered before any
// sound uses that index.
BaseSoundDevice::BaseSoundDevice(bool enable_3d)
    : m_index(register_sound_device(this))
    , m_3d_enabled(enable_3d)
{
}

BaseSoundDevice::~BaseSoundDevice()
{
    // Clears the slot, so a later device may take the same index.
    unregister_sound_device(this);
}

std::shared_ptr<BaseSound3D> BaseSoundDevice::create_sound_3d_at(const mathematics::Vector3<float>& position)
{
    // Without a listener the position is ignored and the sound is simply created.
    if (m_listener) {
        m_listener->set_position(position);
    }
    return create_sound_3d();
}

} // namespace kq::sound_system
