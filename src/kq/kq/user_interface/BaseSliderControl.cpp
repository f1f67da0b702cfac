/*
 * Maps the cursor to a slider value. A button-down inside the control, or any cursor move while it
 * stays pressed, sets the value from x and reports it to m_changed.
 */
#include "kq/user_interface/BaseSliderControl.h"

#include <cmath>

namespace kq::user_interface {

BaseSliderControl::BaseSliderControl(const std::string& name, UserInterfaceContext* context)
    : BaseControl(name, context)
{
}

BaseSliderControl::~BaseSliderControl()
{
    m_changed = nullptr;
}

void BaseSliderControl::set_value(float value)
{
    if (std::isnan(value)) {
        m_value = 1.0f;
    } else if (value < 0.0f) {
        m_value = 0.0f;
    } else if (value > 1.0f) {
        m_value = 1.0f;
    } else {
        m_value = value;
    }
}

void BaseSliderControl::on_cursor_message(const UserInterfaceMessage& message, int32_t state)
{
    const bool drag = message.type == uim_cursor_move && pressed();
    const bool press = message.type == uim_left_button_down && state == cs_inside;
    if (!drag && !press) {
        return;
    }
    // With width 132, x 66 gives (66 - 16) / 100 = 0.5, and an x below 16 clamps to 0.
    set_value((float(message.x) - margin) / (m_width - 2 * margin));
    if (m_changed) {
        const ChangedCallback callback = m_changed;
        callback(m_value);
    }
}

} // namespace kq::user_interface
