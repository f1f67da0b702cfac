#pragma once

#include <functional>
#include <string>

#include "kq/user_interface/BaseControl.h"

namespace kq::user_interface {

// A control that turns its pressed and hovered states into a click and seven
// callbacks. A click needs a press inside and a release inside while the
// control is still pressed; it is the click rule of every button of the game.
class BaseButtonControl : public BaseControl
{
    KQ_TYPE_ID_DECLARE()

public:
    using Callback = std::function<void()>;

    BaseButtonControl(const std::string& name, UserInterfaceContext* context);
    ~BaseButtonControl() override;

    ControlPtr clone() const override;
    void on_cursor_message(const UserInterfaceMessage& message, int32_t state) override;
    void on_press() override;
    void on_release() override;
    void on_mouse_enter() override;
    void on_mouse_leave() override;
    // Called last in a click.
    virtual void on_click() {}

    // The renderable's on_click, the click callback, then on_click.
    void click();

    Callback m_click;
    Callback m_enter;
    Callback m_leave;
    Callback m_press;
    Callback m_release;
    // A left-button up inside, after a click when there is one.
    Callback m_up;
    // A left-button down inside.
    Callback m_down;

protected:
    // The up and down callbacks belong to the original only.
    BaseButtonControl(const BaseButtonControl& other);
};

} // namespace kq::user_interface
