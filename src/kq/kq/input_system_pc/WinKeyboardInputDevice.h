#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "kq/input_system/BaseInputDevice.h"

namespace kq::input_system_pc {

// Typed characters as UTF-16 units: the window pushes them, the update
// posts them in the order they were typed. It has no inputs.
class WinKeyboardInputDevice : public input_system::BaseInputDevice
{
public:
    WinKeyboardInputDevice();

    // Safe from any thread.
    void push(uint16_t unit);
    void update() override;

private:
    std::mutex m_mutex;
    std::vector<uint16_t> m_queue;
};

} // namespace kq::input_system_pc
