#pragma once

#include <memory>

#include "kq/input_system/BaseInputDevice.h"
#include "kq/input_system_pc/BaseKeyStateSource.h"

namespace kq::input_system_pc {

// The system keyboard: 256 keys by key code, each 128 while down and 0 while
// up, read from its key-state source once a frame. A key pressed and
// released between two reads is never seen. While the window lacks the
// keyboard focus nothing is read and the keys keep their values, so a key
// released meanwhile is reported when the focus comes back.
class DXKeyboardInputDevice : public input_system::BaseInputDevice
{
public:
    static constexpr int32_t key_count = 256;
    static constexpr int32_t down_value = 128;

    // Without a source the keyboard stays silent.
    explicit DXKeyboardInputDevice(std::shared_ptr<BaseKeyStateSource> source);

    // The first update reports the keyboard attached; then, with the focus,
    // each key whose state changed, in ascending key code order.
    void update() override;

    bool is_attached() const { return m_attached; }

private:
    std::shared_ptr<BaseKeyStateSource> m_source;
    bool m_attached = false;
};

} // namespace kq::input_system_pc
