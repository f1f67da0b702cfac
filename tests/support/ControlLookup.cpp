/*
 * Finds controls by name and predicts which control a left press would reach, by repeating the
 * cursor routing on the live tree without changing it. click_taker tests the root first.
 * taker_below then maps the point into each child's space through its inverse transform. centre_of
 * gives the point a click would use, and is_within checks the taker against the wanted control.
 */
#include "support/ControlLookup.h"

#include <climits>
#include <cmath>

#include "kq/user_interface/BaseControl.h"

namespace kq::test_support {

using user_interface::BaseControl;

namespace {

// As BaseControl rounds a message's point into each child's space.
int32_t message_coordinate(float value)
{
    // Adding 0.5 and truncating rounds to the nearest integer, so 3.6 becomes 4. NaN fails the
    // first comparison and gives 0. Values outside the int32 range clamp to its ends.
    const double rounded = double(value) + 0.5;
    if (!(rounded > -2147483648.0)) {
        return std::isnan(rounded) ? 0 : INT32_MIN;
    }
    if (rounded >= 2147483648.0) {
        return INT32_MAX;
    }
    return int32_t(rounded);
}

// The routing of BaseControl::route_cursor_message for a press: children
// from the front, a covered point reaches no later sibling, catch-all
// children are entered wherever their parent is.
BaseControl* taker_below(const BaseControl& parent, int32_t x, int32_t y)
{
    const auto& children = parent.children();
    // The last child is the front one, so it is asked first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        BaseControl& child = **it;
        if (!child.m_visible || !child.m_enabled) {
            continue;
        }
        const auto local = child.inverse_local_transform().transform({float(x), float(y), 0.0f, 1.0f});
        const bool hit = child.hit_test(local[0], local[1]);
        if (hit || child.m_catch_all) {
            // A taker found deeper wins, even inside a catch-all child that was not hit itself.
            if (BaseControl* inner = taker_below(child, message_coordinate(local[0]), message_coordinate(local[1]))) {
                return inner;
            }
        }
        // A hit pass-through child with no taker inside lets the search go on to the siblings
        // behind it.
        if (hit && !child.m_pass_through) {
            return &child;
        }
    }
    return nullptr;
}

} // namespace

std::vector<std::string> split_control_path(const std::string& path)
{
    std::vector<std::string> names;
    std::string::size_type begin = 0;
    for (;;) {
        const std::string::size_type end = path.find('/', begin);
        // At npos the rest of the path is taken. A doubled slash yields an empty name, so "a//b"
        // gives "a", "", "b".
        names.push_back(path.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
        if (end == std::string::npos) {
            return names;
        }
        begin = end + 1;
    }
}

std::shared_ptr<BaseControl> first_named(const BaseControl& parent, const std::string& name)
{
    for (const auto& child : parent.children()) {
        if (child->m_name == name) {
            return child;
        }
        if (auto found = first_named(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

BaseControl* click_taker(const BaseControl& root, int32_t x, int32_t y)
{
    if (!root.m_visible || !root.m_enabled) {
        return nullptr;
    }
    const auto local = root.inverse_local_transform().transform({float(x), float(y), 0.0f, 1.0f});
    if (!root.hit_test(local[0], local[1])) {
        return nullptr;
    }
    return taker_below(root, x, y);
}

void centre_of(BaseControl& control, int32_t& x, int32_t& y)
{
    const auto corner = control.anchor_offset();
    const auto point = control.world_transform().transform(
        {corner.x + control.m_width / 2.0f, corner.y + control.m_height / 2.0f, 0.0f, 1.0f});
    // Floor rather than rounding: a centre at 10.5 gives 10.
    x = static_cast<int32_t>(std::floor(point[0]));
    y = static_cast<int32_t>(std::floor(point[1]));
}

bool is_within(const BaseControl* control, const BaseControl* ancestor)
{
    // Walks up through the parents. A null control is within nothing, and a control counts as
    // within itself.
    for (; control != nullptr; control = control->parent()) {
        if (control == ancestor) {
            return true;
        }
    }
    return false;
}

} // namespace kq::test_support
