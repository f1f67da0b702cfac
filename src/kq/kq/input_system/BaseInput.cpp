/*
 * The default reaction to a new value does nothing further.
 */
#include "kq/input_system/BaseInput.h"

namespace kq::input_system {

void BaseInput::on_changed(int32_t, BaseInputDevice&)
{
}

} // namespace kq::input_system
