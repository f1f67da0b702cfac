/*
 * Implements the check box toggle: a release while the cursor is still over the control flips
 * m_unchecked between 1 and 0, then reports the new state to m_changed.
 */
#include "kq/user_interface/BaseCheckboxControl.h"

namespace kq::user_interface {

BaseCheckboxControl::BaseCheckboxControl(const std::string& name, UserInterfaceContext* context)
    : BaseButtonControl(name, context)
{
}

BaseCheckboxControl::~BaseCheckboxControl()
{
    m_changed = nullptr;
}

void BaseCheckboxControl::on_release()
{
    if (!hovered()) {
        return;
    }
    const bool now_checked = m_unchecked != 0;
    m_unchecked = now_checked ? 0 : 1;
    if (m_changed) {
        // The callback runs from a copy, so it may replace or clear m_changed while it runs.
        const ChangedCallback callback = m_changed;
        callback(now_checked);
    }
}

} // namespace kq::user_interface
