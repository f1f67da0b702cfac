/*
 * Turns a discrete input's change into pressed for any non-zero value and released for zero.
 */
#include "kq/input_system/DiscreteInput.h"

#include "kq/input_system/BaseInputDevice.h"
#include "kq/input_system/InputEventKind.h"

namespace kq::input_system {

void DiscreteInput::on_changed(int32_t new_value, BaseInputDevice& device)
{
    device.post_input_event(id(), new_value != 0 ? iek_pressed : iek_released);
}

} // namespace kq::input_system
