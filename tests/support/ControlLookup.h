#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kq::user_interface {
class BaseControl;
}

namespace kq::test_support {

// How tests find controls in a tree and where a click would land.

// The names of a path joined by "/", in order; empty names stay.
std::vector<std::string> split_control_path(const std::string& path);

// The first control of that name below the parent, depth-first with the
// children in their order; the parent itself is not a candidate.
std::shared_ptr<user_interface::BaseControl> first_named(const user_interface::BaseControl& parent,
                                                         const std::string& name);

// The control a left press at the window point would reach, routed from the
// root as the cursor messages are: null when none would.
user_interface::BaseControl* click_taker(const user_interface::BaseControl& root, int32_t x, int32_t y);

// The centre of the control's rectangle in window pixels, as a cursor message carries it.
void centre_of(user_interface::BaseControl& control, int32_t& x, int32_t& y);

// The control is the ancestor or lies below it.
bool is_within(const user_interface::BaseControl* control, const user_interface::BaseControl* ancestor);

} // namespace kq::test_support
