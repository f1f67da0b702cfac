#include "kq/input_system_pc/WinMouseInputDevice.h"

#include "kq/input_system/AnalogInput.h"
#include "kq/input_system/DiscreteInput.h"
#include "kq/input_system/InputDeviceType.h"

namespace kq::input_system_pc {

WinMouseInputDevice::WinMouseInputDevice()
    : BaseInputDevice(input_system::idt_win_mouse)
{
    // Buttons 2 to 4 exist but nothing feeds them.
    for (int32_t button = 0; button <= 4; ++button) {
        add_input(std::make_shared<input_system::DiscreteInput>(button));
    }
    add_input(std::make_shared<input_system::AnalogInput>(x_axis));
    add_input(std::make_shared<input_system::AnalogInput>(y_axis));
    set_enabled(true);
}

void WinMouseInputDevice::push(int32_t input_id, int32_t value)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.emplace_back(input_id, value);
}

// The queue is taken whole and posted outside the lock, so a listener may
// push again without waiting on itself; what it pushes comes next frame.
void WinMouseInputDevice::update()
{
    std::vector<std::pair<int32_t, int32_t>> queued;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        queued.swap(m_queue);
    }
    for (const auto& [input_id, value] : queued) {
        change_value(input_id, value);
    }
}

} // namespace kq::input_system_pc
