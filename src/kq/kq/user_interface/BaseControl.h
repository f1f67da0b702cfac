#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kq/TypeIdRegistry.h"
#include "kq/image/Color4.h"
#include "kq/mathematics/Matrix4x4.h"
#include "kq/mathematics/Vector2.h"
#include "kq/user_interface/UserInterfaceMessage.h"

namespace kq::user_interface {

class BaseControlRenderable;
class UserInterfaceContext;

// Where a control's rectangle lies around its position (bits combine).
enum AnchorFlags : uint8_t
{
    af_left = 0x01,
    af_horizontal_centre = 0x02,
    af_right = 0x04,
    af_top = 0x08,
    af_vertical_centre = 0x10,
    af_bottom = 0x20,
};

// States a control's on_cursor_message receives.
enum CursorState : int32_t
{
    cs_inside = 0,
    cs_outside = 1,
    cs_inside_covered = 2,
};

// The node of the retained-mode user interface: a place in a z-ordered tree,
// a placement, a size around an anchor, inherited colours, interaction state
// and at most one renderable. Always held by shared pointers; main thread
// only once attached to a window's tree.
class BaseControl
{
    KQ_TYPE_ID_DECLARE_ROOT()

public:
    using Matrix = mathematics::Matrix4x4<float>;
    using Color = image::Color4<float>;
    using ControlPtr = std::shared_ptr<BaseControl>;
    using Children = std::vector<ControlPtr>;

    BaseControl(const std::string& name, UserInterfaceContext* context);
    virtual ~BaseControl();

    BaseControl& operator=(const BaseControl&) = delete;

    virtual bool hit_test(float x, float y) const;
    // A copy of this control and its subtree, of this control's class.
    virtual ControlPtr clone() const;
    virtual void update(float /*dt*/) {}
    virtual void on_cursor_message(const UserInterfaceMessage& /*message*/, int32_t /*state*/) {}
    virtual void on_command_message(const UserInterfaceMessage& /*message*/) {}
    virtual void on_symbol_message(const UserInterfaceMessage& /*message*/) {}
    virtual void on_renderable_changed() {}
    virtual void on_transform_changed() {}
    virtual void on_size_changed() {}
    virtual void on_attached() {}
    virtual void on_detached() {}
    virtual void on_focus() {}
    virtual void on_focus_lost() {}
    virtual void on_parent_size_changed() {}
    virtual void on_child_size_changed() {}
    virtual void on_color_changed() {}
    virtual void on_press() {}
    virtual void on_release() {}
    virtual void on_mouse_enter() {}
    virtual void on_mouse_leave() {}

    // clone, then the clone's renderable learns its size.
    ControlPtr make_clone() const;

    // Tree. A child is inserted before `before` (at the end without one), then
    // moved down the list while its z order is smaller than its predecessor's.
    void add_child(const ControlPtr& child, const ControlPtr& before = ControlPtr());
    void remove_child(const BaseControl* child);
    void remove_all_children();
    void remove_from_parent();
    ControlPtr previous_child(const BaseControl* child) const;
    // Puts the child right after the reference (first without one), whatever
    // its z order. A reference that is not a child leaves the list as it was.
    void move_child_after(const BaseControl* reference, const BaseControl* child);
    void bring_to_front();

    const Children& children() const { return m_children; }
    BaseControl* parent() const { return m_parent; }
    UserInterfaceContext* context() const { return m_context; }

    void set_renderable(const std::shared_ptr<BaseControlRenderable>& renderable);
    const std::shared_ptr<BaseControlRenderable>& renderable() const { return m_renderable; }

    // Placement; positions and sizes given in pixels are rounded with floor(v + 0.5).
    void set_transform(const Matrix& transform);
    void set_position(float x, float y);
    void set_pixel_position(float x, float y);
    // Row 0 becomes (a, c), row 1 (b, d); the translation stays.
    void set_linear_transform(float a, float b, float c, float d);
    const Matrix& local_transform() const { return m_local_transform; }
    const Matrix& inverse_local_transform() const { return m_inverse_local_transform; }
    const Matrix& world_transform();
    void invalidate_world_transform();

    void set_size(float width, float height);
    // Tells the renderable, the control, its children and its parent, in that order.
    void notify_size_changed();
    // The rectangle's top-left corner relative to the position.
    mathematics::Vector2<float> anchor_offset() const;

    // Recomputes the world colours of the subtree after a colour was written.
    void update_world_colors();
    const Color& world_color() const { return m_world_color; }
    const Color& world_additive_color() const { return m_world_additive_color; }

    bool hovered() const { return m_hovered; }
    bool pressed() const { return m_pressed; }
    void disable();
    void reset_hover();
    void reset_pressed();

    // Children (over a copy of the list) first, then the control itself.
    void update_tree(float dt);

    // Message routing: the point of the message is in this control's space.
    // Returns whether a child covered the point.
    bool route_cursor_message(const UserInterfaceMessage& message, int32_t state);
    void route_command_message(const UserInterfaceMessage& message);

    std::string m_name;
    bool m_visible = true;
    bool m_enabled = true;
    // A hit here does not cover the siblings below.
    bool m_pass_through = false;
    // The subtree is drawn clipped to the control's screen bounds.
    bool m_clip_children = false;
    // Inside whenever the parent is inside, so children outside the rectangle are reached.
    bool m_catch_all = false;
    int32_t m_z_order = 0;
    float m_width = 0;
    float m_height = 0;
    uint8_t m_anchor_flags = af_left | af_top;
    Color m_color = Color(1, 1, 1, 1);
    Color m_additive_color = Color(0, 0, 0, 0);
    // Pixels added to every side of the hit rectangle; negative shrinks it.
    int32_t m_hit_margin = 0;

protected:
    // Copies the settings, not the place in a tree or the pointer state;
    // children and renderable are cloned.
    BaseControl(const BaseControl& other);

private:
    static constexpr uint32_t world_transform_out_of_date = 1;

    UserInterfaceContext* m_context;
    // Controls may outlive their context (held by game objects); it is not
    // reached once this has expired.
    std::weak_ptr<const void> m_context_lifetime;
    Children m_children;
    BaseControl* m_parent = nullptr;
    bool m_hovered = false;
    bool m_pressed = false;
    Matrix m_local_transform = Matrix(1.0f);
    Matrix m_world_transform = Matrix(1.0f);
    Matrix m_inverse_local_transform = Matrix(1.0f);
    uint32_t m_transform_flags = 0;
    std::shared_ptr<BaseControlRenderable> m_renderable;
    Color m_world_color = Color(1, 1, 1, 1);
    Color m_world_additive_color = Color(0, 0, 0, 0);

    UserInterfaceContext* live_context() const;
    Children::iterator find_child(const BaseControl* child);
    Children::const_iterator find_child(const BaseControl* child) const;
    void transform_changed();
    void enter();
    void leave();
    void press();
    void release();
};

} // namespace kq::user_interface
