#pragma once

#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "kq/input_system/BaseInputDevice.h"

namespace kq::input_system_pc {

// The mouse as the window reports it: axes 8 (x) and 9 (y) in client pixels,
// buttons 0 (left) and 1 (right) at 1 while down. The window pushes what it
// gets; the update posts, in arrival order, the values that changed.
class WinMouseInputDevice : public input_system::BaseInputDevice
{
public:
    static constexpr int32_t left_button = 0;
    static constexpr int32_t right_button = 1;
    static constexpr int32_t x_axis = 8;
    static constexpr int32_t y_axis = 9;

    WinMouseInputDevice();

    // Safe from any thread.
    void push(int32_t input_id, int32_t value);
    void update() override;

private:
    std::mutex m_mutex;
    std::vector<std::pair<int32_t, int32_t>> m_queue;
};

} // namespace kq::input_system_pc
