#pragma once

#include <cstdint>
#include <memory>

#include "kq/mathematics/Vector3.h"
#include "kq/sound_system/BaseListener.h"

namespace kq::sound_system {

class BaseSound2D;
class BaseSound3D;

// A sound output: it enters itself in the sound-device registry (its index
// is the device index of its sound resources), makes the sounds and, with 3D
// enabled, owns the listener. Its sounds keep a plain pointer to it, so it
// must outlive them.
class BaseSoundDevice
{
public:
    explicit BaseSoundDevice(bool enable_3d);
    virtual ~BaseSoundDevice();

    BaseSoundDevice(const BaseSoundDevice&) = delete;
    BaseSoundDevice& operator=(const BaseSoundDevice&) = delete;

    // Failures leave the device silent; nothing is raised.
    virtual void init() = 0;
    virtual std::shared_ptr<BaseSound2D> create_sound_2d() = 0;
    // Moves the listener there first (when there is one).
    virtual std::shared_ptr<BaseSound3D> create_sound_3d_at(const mathematics::Vector3<float>& position);
    // Empty when 3D is disabled.
    virtual std::shared_ptr<BaseSound3D> create_sound_3d() = 0;

    bool is_3d_enabled() const { return m_3d_enabled; }
    uint8_t index() const { return m_index; }
    std::shared_ptr<BaseListener> listener() const { return m_listener; }
    void set_listener(const std::shared_ptr<BaseListener>& listener) { m_listener = listener; }

private:
    std::shared_ptr<BaseListener> m_listener;
    uint8_t m_index;
    bool m_3d_enabled;
};

} // namespace kq::sound_system
