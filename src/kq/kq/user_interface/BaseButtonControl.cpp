/*
 * Routes cursor input to a button's click and callbacks. on_cursor_message turns a left-button up
 * inside a pressed control into click, which runs the renderable's click, then the click callback,
 * then the virtual on_click. Each callback runs through a copy, so one that reassigns its own
 * member while running still completes. Copies made by clone keep five callbacks but not m_up and
 * m_down.
 */
#include "kq/user_interface/BaseButtonControl.h"

#include <memory>

#include "kq/user_interface/BaseButtonControlRenderable.h"

namespace kq::user_interface {

KQ_TYPE_ID_DEFINE(BaseButtonControl)

namespace {

// A callback may replace itself while it runs: call a copy.
void call(const BaseButtonControl::Callback& callback)
{
    if (callback) {
        const BaseButtonControl::Callback copy = callback;
        copy();
    }
}

} // namespace

BaseButtonControl::BaseButtonControl(const std::string& name, UserInterfaceContext* context)
    : BaseControl(name, context)
{
}

BaseButtonControl::BaseButtonControl(const BaseButtonControl& other)
    : BaseControl(other)
    , m_click(other.m_click)
    , m_enter(other.m_enter)
    , m_leave(other.m_leave)
    , m_press(other.m_press)
    , m_release(other.m_release)
{
}

BaseButtonControl::~BaseButtonControl()
{
    m_click = nullptr;
    m_enter = nullptr;
    m_leave = nullptr;
    m_press = nullptr;
    m_release = nullptr;
    m_up = nullptr;
    m_down = nullptr;
}

BaseControl::ControlPtr BaseButtonControl::clone() const
{
    return ControlPtr(new BaseButtonControl(*this));
}

void BaseButtonControl::click()
{
    // Only a renderable of the button renderable type reacts; any other renderable, or none, is
    // skipped.
    if (const auto look = std::dynamic_pointer_cast<BaseButtonControlRenderable>(renderable())) {
        look->on_click();
    }
    call(m_click);
    on_click();
}

void BaseButtonControl::on_cursor_message(const UserInterfaceMessage& message, int32_t state)
{
    // Messages are ignored while the cursor is outside the control or in any other state.
    if (state != cs_inside) {
        return;
    }
    if (message.type == uim_left_button_up) {
        // The pressed flag is cleared only after this message has been handled.
        if (pressed()) {
            click();
        }
        // Runs on every left-button up inside, whether or not a click happened.
        call(m_up);
    } else if (message.type == uim_left_button_down) {
        call(m_down);
    }
}

void BaseButtonControl::on_press()
{
    call(m_press);
}

void BaseButtonControl::on_release()
{
    call(m_release);
}

void BaseButtonControl::on_mouse_enter()
{
    call(m_enter);
}

void BaseButtonControl::on_mouse_leave()
{
    call(m_leave);
}

} // namespace kq::user_interface
