/*
 * Creates one discrete input per key code and, on each update, reports attachment once, then
 * copies the source's key states into the inputs as 128 or 0, letting change_value post only real
 * changes.
 */
#include "kq/input_system_pc/DXKeyboardInputDevice.h"

#include "kq/input_system/DiscreteInput.h"
#include "kq/input_system/InputDeviceType.h"
#include "kq/input_system/InputEventKind.h"

namespace kq::input_system_pc {

DXKeyboardInputDevice::DXKeyboardInputDevice(std::shared_ptr<BaseKeyStateSource> source)
    : BaseInputDevice(input_system::idt_dx_keyboard)
    , m_source(std::move(source))
{
    for (int32_t key = 0; key < key_count; ++key) {
        add_input(std::make_shared<input_system::DiscreteInput>(key));
    }
}

void DXKeyboardInputDevice::update()
{
    if (!m_source) {
        return;
    }
    // The keyboard SDL reads from never goes away.
    if (!m_attached) {
        m_attached = true;
        post_connection_event(input_system::iek_attached);
        on_connection_changed(true);
    }
    if (!m_source->has_focus()) {
        return;
    }
    // Zero-initialized so any code the source leaves unset reads as up.
    BaseKeyStateSource::KeyStates down{};
    m_source->read(down);
    for (int32_t key = 0; key < key_count; ++key) {
        change_value(key, down[key] ? down_value : 0);
    }
}

} // namespace kq::input_system_pc
