/*
 * Builds and reorders the control tree, clones subtrees with their renderables, caches world
 * transforms and colours, and routes pointer and command messages. Each control owns its children
 * through shared pointers in a vector whose last entry is the front-most, and a child's m_parent
 * is a plain back pointer that removal and the parent's destructor clear. Placement setters store
 * the inverse local transform at once and mark the subtree's world transforms stale, and
 * world_transform rebuilds them on demand. route_cursor_message moves the point into each child's
 * space, decides its state and drives hover and press through enter, leave, press and release.
 */
#include "kq/user_interface/BaseControl.h"

#include <algorithm>
#include <cmath>

#include "kq/Exception.h"
#include "kq/user_interface/BaseControlRenderable.h"
#include "kq/user_interface/UserInterfaceContext.h"

namespace kq::user_interface {

KQ_TYPE_ID_DEFINE(BaseControl)

namespace {

// Rounds halves up: 2.5 gives 3, -2.5 gives -2 and 2.49 gives 2.
float round_pixel(float v)
{
    return std::floor(v + 0.5f);
}

// v + 0.5 truncated toward zero. A singular transform gives huge or
// non-finite points, which must not reach the integer conversion as they are.
int32_t message_coordinate(float v)
{
    // The sum is done in double so that adding the half and the range tests stay exact near the
    // int32 limits. For example, 2.6 gives 3, and -2.6 gives -2.1, which truncates to -2.
    const double rounded = double(v) + 0.5;
    // NaN fails every comparison, so it lands here along with the too-small values: NaN maps to 0,
    // and anything at or below -2147483648 maps to INT32_MIN.
    if (!(rounded > -2147483648.0)) {
        return std::isnan(rounded) ? 0 : INT32_MIN;
    }
    if (rounded >= 2147483648.0) {
        return INT32_MAX;
    }
    return int32_t(rounded);
}

} // namespace

// Without a context the weak pointer is empty, which counts as expired, so live_context returns
// null for the control's whole life.
BaseControl::BaseControl(const std::string& name, UserInterfaceContext* context)
    : m_name(name)
    , m_context(context)
    , m_context_lifetime(context ? context->lifetime() : std::weak_ptr<const void>())
{
}

BaseControl::BaseControl(const BaseControl& other)
    : m_name(other.m_name)
    , m_visible(other.m_visible)
    , m_enabled(other.m_enabled)
    , m_pass_through(other.m_pass_through)
    , m_clip_children(other.m_clip_children)
    , m_catch_all(other.m_catch_all)
    , m_z_order(other.m_z_order)
    , m_width(other.m_width)
    , m_height(other.m_height)
    , m_anchor_flags(other.m_anchor_flags)
    , m_color(other.m_color)
    , m_additive_color(other.m_additive_color)
    , m_hit_margin(other.m_hit_margin)
    , m_context(other.m_context)
    , m_context_lifetime(other.m_context_lifetime)
    , m_local_transform(other.m_local_transform)
    , m_world_transform(other.m_world_transform)
    , m_inverse_local_transform(other.m_inverse_local_transform)
    , m_transform_flags(other.m_transform_flags)
    , m_world_color(other.m_world_color)
    , m_world_additive_color(other.m_world_additive_color)
{
    // Each child is cloned with make_clone and appended through add_child, which re-sorts by z
    // order. A source list that move_child_after or bring_to_front left as z 5 then z 1 comes out
    // as z 1 then z 5.
    for (const ControlPtr& child : other.m_children) {
        add_child(child->make_clone());
    }
    if (other.m_renderable) {
        // The renderable decides what a copy of it is; a copy that cannot
        // serve a control is a fault of its class.
        std::shared_ptr<render_system::BaseRenderable> copy;
        // The copy may be null, which leaves the new control without a renderable.
        render_system::clone_renderable(*other.m_renderable, copy);
        const auto control_copy = std::dynamic_pointer_cast<BaseControlRenderable>(copy);
        if (copy && !control_copy) {
            KQ_THROW_UNREACHABLE("BaseControl: the renderable's copy is not a control renderable");
        }
        // Inside this constructor, set_renderable's call to on_renderable_changed runs
        // BaseControl's empty version, because the derived part does not exist yet.
        set_renderable(control_copy);
    }
}

// The renderable is shared and may outlive this control, so it is detached and loses its owner
// pointer. Focus is dropped only while the context is alive. Children that others still hold lose
// their parent pointer.
BaseControl::~BaseControl()
{
    if (m_renderable) {
        m_renderable->on_detached();
        m_renderable->set_owner(nullptr);
    }
    if (UserInterfaceContext* context = live_context()) {
        context->drop_focus(this);
    }
    for (const ControlPtr& child : m_children) {
        child->m_parent = nullptr;
    }
}

// Left and top edges are inclusive and right and bottom edges exclusive, each pushed out by the
// margin. With a centre anchor, width 100 and margin 4, x passes from -54 up to, but not
// including, 54.
bool BaseControl::hit_test(float x, float y) const
{
    const mathematics::Vector2<float> corner = anchor_offset();
    const float margin = float(m_hit_margin);
    return corner.x <= x + margin && corner.y <= y + margin && x - margin < corner.x + m_width
        && y - margin < corner.y + m_height;
}

BaseControl::ControlPtr BaseControl::clone() const
{
    return ControlPtr(new BaseControl(*this));
}

BaseControl::ControlPtr BaseControl::make_clone() const
{
    // The copy constructor never tells the renderable its size, so this is done once the whole
    // copy exists.
    ControlPtr copy = clone();
    if (const std::shared_ptr<BaseControlRenderable> renderable = copy->m_renderable) {
        renderable->on_control_size_changed();
    }
    return copy;
}

UserInterfaceContext* BaseControl::live_context() const
{
    return m_context_lifetime.expired() ? nullptr : m_context;
}

BaseControl::Children::iterator BaseControl::find_child(const BaseControl* child)
{
    return std::find_if(m_children.begin(), m_children.end(),
                        [child](const ControlPtr& entry) { return entry.get() == child; });
}

BaseControl::Children::const_iterator BaseControl::find_child(const BaseControl* child) const
{
    return std::find_if(m_children.begin(), m_children.end(),
                        [child](const ControlPtr& entry) { return entry.get() == child; });
}

void BaseControl::add_child(const ControlPtr& child, const ControlPtr& before)
{
    // A null child is ignored.
    if (!child) {
        return;
    }
    // A control in two lists, or in its own subtree, would be walked twice or forever.
    if (child->m_parent) {
        KQ_THROW_UNREACHABLE("add_child: the control already has a parent");
    }
    // The walk starts at this control itself, so adding a control to itself is refused. Both
    // checks run before any change, so a throw leaves both trees as they were.
    for (const BaseControl* ancestor = this; ancestor; ancestor = ancestor->m_parent) {
        if (ancestor == child.get()) {
            KQ_THROW_UNREACHABLE("add_child: the control is this control or one of its ancestors");
        }
    }

    child->m_parent = this;
    // A `before` that is not among the children gives end(), which appends.
    m_children.insert(before ? find_child(before.get()) : m_children.end(), child);
    // The pass starts at the last entry and stops at the first pair already in order. Appending z
    // 1 to [0, 2, 5] swaps it past 5 and 2, giving [0, 1, 2, 5]. Equal z orders keep insertion
    // order, so the newest of them is in front.
    for (size_t i = m_children.size() - 1; i > 0; --i) {
        if (m_children[i]->m_z_order < m_children[i - 1]->m_z_order) {
            std::swap(m_children[i], m_children[i - 1]);
        } else {
            break;
        }
    }
    // The child's world colours and transform now depend on this control, and on_attached runs
    // only after both are updated.
    child->update_world_colors();
    child->invalidate_world_transform();
    child->on_attached();
}

void BaseControl::remove_child(const BaseControl* child)
{
    const auto found = find_child(child);
    if (found == m_children.end()) {
        return;
    }
    // This reference keeps the child alive once it leaves the list, through the detach steps
    // below.
    const ControlPtr held = *found;
    UserInterfaceContext* context = held->live_context();
    if (context && context->focused_control() == held.get()) {
        // The control hears that it lost focus before the context forgets it.
        held->on_focus_lost();
        context->drop_focus(held.get());
    }
    // The focus handler may have changed the list.
    const auto entry = find_child(held.get());
    if (entry != m_children.end()) {
        m_children.erase(entry);
    }
    held->m_parent = nullptr;
    held->update_world_colors();
    held->invalidate_world_transform();
    held->on_detached();
}

void BaseControl::remove_all_children()
{
    while (!m_children.empty()) {
        remove_child(m_children.front().get());
    }
}

void BaseControl::remove_from_parent()
{
    if (!m_parent) {
        return;
    }
    BaseControl* parent = m_parent;
    const auto found = parent->find_child(this);
    // This reference keeps this object alive through parent->remove_child, which may drop the last
    // other reference; the object can then be destroyed when this function returns.
    const ControlPtr self = found != parent->m_children.end() ? *found : ControlPtr();
    parent->remove_child(this);
}

BaseControl::ControlPtr BaseControl::previous_child(const BaseControl* child) const
{
    const auto found = find_child(child);
    // Returns null for the first child or for a control that is not a child.
    if (found == m_children.end() || found == m_children.begin()) {
        return ControlPtr();
    }
    return *(found - 1);
}

void BaseControl::move_child_after(const BaseControl* reference, const BaseControl* child)
{
    const auto found = find_child(child);
    if (found == m_children.end() || reference == child) {
        return;
    }
    if (reference && find_child(reference) == m_children.end()) {
        return;
    }
    const ControlPtr moved = *found;
    m_children.erase(found);
    // The reference is looked up again because the erase shifted the entries. A null reference
    // puts the child first, behind all its siblings and the last of them to be hit.
    const auto position = reference ? find_child(reference) + 1 : m_children.begin();
    m_children.insert(position, moved);
}

void BaseControl::bring_to_front()
{
    // The last child is the front-most: it is drawn last and tested first. Z order is not
    // consulted.
    if (!m_parent || m_parent->m_children.size() < 2 || m_parent->m_children.back().get() == this) {
        return;
    }
    Children& siblings = m_parent->m_children;
    const auto found = m_parent->find_child(this);
    const ControlPtr self = *found;
    siblings.erase(found);
    siblings.push_back(self);
}

void BaseControl::set_renderable(const std::shared_ptr<BaseControlRenderable>& renderable)
{
    // The argument is copied first because it may alias m_renderable, as with renderable(), or
    // lose its last reference while the old renderable detaches. Setting the current renderable
    // again detaches it and then reattaches it.
    const std::shared_ptr<BaseControlRenderable> keep = renderable;
    if (const std::shared_ptr<BaseControlRenderable> old = m_renderable) {
        old->on_detached();
        old->set_owner(nullptr);
    }
    m_renderable = keep;
    if (keep) {
        keep->set_owner(this);
        keep->on_attached();
    }
    on_renderable_changed();
}

void BaseControl::set_transform(const Matrix& transform)
{
    m_local_transform = transform;
    transform_changed();
}

void BaseControl::set_position(float x, float y)
{
    // e41 and e42 hold the translation; the rest of the matrix is kept.
    m_local_transform.e41 = x;
    m_local_transform.e42 = y;
    transform_changed();
}

void BaseControl::set_pixel_position(float x, float y)
{
    set_position(round_pixel(x), round_pixel(y));
}

void BaseControl::set_linear_transform(float a, float b, float c, float d)
{
    // Only rows one and two change: their first two columns are set and their last two are zeroed.
    m_local_transform.e11 = a;
    m_local_transform.e12 = c;
    m_local_transform.e13 = 0;
    m_local_transform.e14 = 0;
    m_local_transform.e21 = b;
    m_local_transform.e22 = d;
    m_local_transform.e23 = 0;
    m_local_transform.e24 = 0;
    transform_changed();
}

void BaseControl::transform_changed()
{
    // The inverse is refreshed here because route_cursor_message uses it on every message to bring
    // the parent's point into this control's space.
    m_inverse_local_transform = m_local_transform.inverse();
    invalidate_world_transform();
    on_transform_changed();
}

const BaseControl::Matrix& BaseControl::world_transform()
{
    if (m_transform_flags & world_transform_out_of_date) {
        // This is the local matrix times the parent's world matrix. The call recurses up the chain
        // and refreshes each stale ancestor on the way, which is why the method is not const.
        m_world_transform =
            m_parent ? Matrix::multiply(m_local_transform, m_parent->world_transform()) : m_local_transform;
        m_transform_flags &= ~world_transform_out_of_date;
    }
    return m_world_transform;
}

void BaseControl::invalidate_world_transform()
{
    // Every descendant's world transform is built on this one, so the whole subtree is marked.
    m_transform_flags |= world_transform_out_of_date;
    for (const ControlPtr& child : m_children) {
        child->invalidate_world_transform();
    }
}

void BaseControl::set_size(float width, float height)
{
    // 10.5 becomes 11 and 10.49 becomes 10; the notification follows even when the size is
    // unchanged.
    m_width = round_pixel(width);
    m_height = round_pixel(height);
    notify_size_changed();
}

void BaseControl::notify_size_changed()
{
    if (const std::shared_ptr<BaseControlRenderable> renderable = m_renderable) {
        renderable->on_control_size_changed();
    }
    on_size_changed();
    // Handlers may add or remove children, so the walk runs over a copy; a child removed meanwhile
    // is still notified.
    const Children children = m_children;
    for (const ControlPtr& child : children) {
        child->on_parent_size_changed();
    }
    if (m_parent) {
        m_parent->on_child_size_changed();
    }
}

mathematics::Vector2<float> BaseControl::anchor_offset() const
{
    // Left and top are the zero default. The other bits subtract and add up when combined: width
    // 100 with af_right gives x = -100, and adding af_horizontal_centre gives -150.
    mathematics::Vector2<float> corner;
    if (m_anchor_flags & af_horizontal_centre) {
        corner.x = -m_width / 2;
    }
    if (m_anchor_flags & af_right) {
        corner.x -= m_width;
    }
    if (m_anchor_flags & af_vertical_centre) {
        corner.y = -m_height / 2;
    }
    if (m_anchor_flags & af_bottom) {
        corner.y -= m_height;
    }
    return corner;
}

void BaseControl::update_world_colors()
{
    if (m_parent) {
        // Colour multiplies down the tree and additive colour adds. Both use the parent's world
        // values, which the top-down recursion has already refreshed.
        m_world_color = Color::multiply(m_color, m_parent->m_world_color);
        m_world_additive_color = Color::add(m_additive_color, m_parent->m_world_additive_color);
    } else {
        m_world_color = m_color;
        m_world_additive_color = m_additive_color;
    }
    on_color_changed();
    if (const std::shared_ptr<BaseControlRenderable> renderable = m_renderable) {
        renderable->on_control_color_changed();
    }
    const Children children = m_children;
    for (const ControlPtr& child : children) {
        child->update_world_colors();
    }
}

void BaseControl::enter()
{
    m_hovered = true;
    // The local copy keeps the renderable alive if a handler replaces it. The renderable hears
    // before the control's own hook.
    if (const std::shared_ptr<BaseControlRenderable> renderable = m_renderable) {
        renderable->on_mouse_enter();
    }
    on_mouse_enter();
}

void BaseControl::leave()
{
    m_hovered = false;
    if (const std::shared_ptr<BaseControlRenderable> renderable = m_renderable) {
        renderable->on_mouse_leave();
    }
    on_mouse_leave();
}

void BaseControl::press()
{
    m_pressed = true;
    if (const std::shared_ptr<BaseControlRenderable> renderable = m_renderable) {
        renderable->on_press();
    }
    on_press();
}

void BaseControl::release()
{
    m_pressed = false;
    if (const std::shared_ptr<BaseControlRenderable> renderable = m_renderable) {
        renderable->on_release();
    }
    on_release();
}

void BaseControl::disable()
{
    // Hover is reset before press across the subtree, so release handlers see the control as not
    // hovered; a pressed check box is therefore not toggled by disabling. A control that is
    // already disabled is left alone.
    if (m_enabled) {
        reset_hover();
        reset_pressed();
    }
    m_enabled = false;
}

void BaseControl::reset_hover()
{
    if (m_hovered) {
        leave();
    }
    const Children children = m_children;
    for (const ControlPtr& child : children) {
        child->reset_hover();
    }
}

void BaseControl::reset_pressed()
{
    if (m_pressed) {
        release();
    }
    const Children children = m_children;
    for (const ControlPtr& child : children) {
        child->reset_pressed();
    }
}

void BaseControl::update_tree(float dt)
{
    const Children children = m_children;
    for (const ControlPtr& child : children) {
        child->update_tree(dt);
    }
    update(dt);
}

bool BaseControl::route_cursor_message(const UserInterfaceMessage& message, int32_t state)
{
    bool covered = false;
    const Children children = m_children;
    // Children are visited from the last, front-most one backwards, so a hit on a front child
    // covers those behind it.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        BaseControl& child = **it;
        // A hidden or disabled child gets no message, and neither does its subtree.
        if (!child.m_visible || !child.m_enabled) {
            continue;
        }
        // The point moves into the child's space through the child's inverse local transform,
        // which is where hit_test expects it.
        const Matrix::Vector local =
            child.m_inverse_local_transform.transform({float(message.x), float(message.y), 0.0f, 1.0f});
        const bool hit = child.hit_test(local[0], local[1]);

        int32_t child_state = state;
        // Outside and covered states pass down unchanged. From an inside parent, a hit child is
        // inside unless a sibling in front already covered the point, and m_catch_all makes it
        // inside regardless. With front B and back A both hit, B is inside and A outside.
        if (state == cs_inside) {
            child_state = hit && !covered ? cs_inside : cs_outside;
            if (child.m_catch_all) {
                child_state = cs_inside;
            }
        }
        // A pass-through child that is hit leaves the point open to the siblings behind it and to
        // this control.
        if (!child.m_pass_through) {
            covered = covered || hit;
        }

        UserInterfaceMessage child_message(message.type, message_coordinate(local[0]),
                                           message_coordinate(local[1]));
        if (message.type == uim_cursor_displacement) {
            child_message.extra1 = message.extra1;
            child_message.extra2 = message.extra2;
        }
        // If a child was inside and its own subtree covered the point, the point counts as covered
        // here too, even when the child itself missed.
        if (child.route_cursor_message(child_message, child_state) && child_state == cs_inside) {
            covered = true;
        }
    }

    const int32_t own_state = covered && state == cs_inside ? cs_inside_covered : state;
    if (!covered && state == cs_inside) {
        // Hover starts on a button-down or a move; press starts only on a button-down. Both need
        // an inside state that no child covered.
        if (!m_hovered && (message.type == uim_left_button_down || message.type == uim_cursor_move)) {
            enter();
        }
        if (!m_pressed && message.type == uim_left_button_down) {
            press();
        }
    }
    on_cursor_message(message, own_state);
    // Hover ends on a move that finds the control outside or covered. A press ends on any
    // button-up, wherever the cursor is, after on_cursor_message.
    if (m_hovered && own_state != cs_inside && message.type == uim_cursor_move) {
        leave();
    }
    if (m_pressed && message.type == uim_left_button_up) {
        release();
    }
    return covered;
}

void BaseControl::route_command_message(const UserInterfaceMessage& message)
{
    const Children children = m_children;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        // The test is on this control, not on the child: a hidden or disabled control still
        // handles the message itself but passes none of it down.
        if (m_visible && m_enabled) {
            (*it)->route_command_message(message);
        }
    }
    on_command_message(message);
}

} // namespace kq::user_interface
