#pragma once

#include <memory>

#include "kq/render_system/BaseRenderable.h"

namespace kq::user_interface {

class BaseControl;

// The drawable of a control as the control sees it: it knows its owner and
// hears of the owner's attachment, size, colours and pointer state.
class BaseControlRenderable : public render_system::BaseRenderable
{
public:
    BaseControlRenderable() = default;
    ~BaseControlRenderable() override;
    BaseControlRenderable& operator=(const BaseControlRenderable&) = delete;

    // Abstract renderables cannot make a copy: the unreachable-point exception.
    std::shared_ptr<render_system::BaseRenderable> on_clone() const override;

    virtual void on_attached() {}
    virtual void on_detached() {}
    // Also after the owner's make_clone, so that a copy builds its geometry.
    virtual void on_control_size_changed() {}
    virtual void on_control_color_changed() {}
    virtual void on_mouse_enter() {}
    virtual void on_mouse_leave() {}
    virtual void on_press() {}
    virtual void on_release() {}

    // Set by the owning control's set_renderable; not owned.
    BaseControl* owner() const { return m_owner; }
    void set_owner(BaseControl* owner) { m_owner = owner; }

protected:
    // The owner is never copied: a copy belongs to nobody until it is set.
    BaseControlRenderable(const BaseControlRenderable& other)
        : render_system::BaseRenderable(other)
    {
    }

private:
    BaseControl* m_owner = nullptr;
};

} // namespace kq::user_interface
