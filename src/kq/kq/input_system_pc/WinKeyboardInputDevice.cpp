/*
 * Queues UTF-16 units pushed by the window under a mutex and posts them in order on each update.
 */
#include "kq/input_system_pc/WinKeyboardInputDevice.h"

#include "kq/input_system/InputDeviceType.h"

namespace kq::input_system_pc {

WinKeyboardInputDevice::WinKeyboardInputDevice()
    : BaseInputDevice(input_system::idt_win_keyboard)
{
    set_enabled(true);
}

void WinKeyboardInputDevice::push(uint16_t unit)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.push_back(unit);
}

// Posted outside the lock, as the mouse does.
void WinKeyboardInputDevice::update()
{
    std::vector<uint16_t> queued;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // Swapping empties the queue under the lock, so units pushed during posting wait for the
        // next update.
        queued.swap(m_queue);
    }
    for (const uint16_t unit : queued) {
        post_symbol(unit);
    }
}

} // namespace kq::input_system_pc
