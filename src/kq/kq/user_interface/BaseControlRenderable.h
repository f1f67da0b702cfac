#pragma once

#include <memory>

namespace kq::user_interface {

class BaseControl;

// What draws a control, as the control sees it: the owner and the changes of
// the owner's state. The drawing side (render, render pass, the renderable
// base of the render system) is joined to it by the material layer.
class BaseControlRenderable
{
public:
    BaseControlRenderable() = default;
    virtual ~BaseControlRenderable();

    // A new, independent copy for a cloned control. Abstract renderables
    // cannot make one and raise the unreachable-point exception.
    virtual std::shared_ptr<BaseControlRenderable> on_clone();

    virtual void on_attached() {}
    virtual void on_detached() {}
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
    BaseControlRenderable(const BaseControlRenderable&) {}
    BaseControlRenderable& operator=(const BaseControlRenderable&) = delete;

private:
    BaseControl* m_owner = nullptr;
};

} // namespace kq::user_interface
