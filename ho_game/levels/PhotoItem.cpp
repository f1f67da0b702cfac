/*
 * Holds the overlay controls of one pictured object. Button overlays forward their clicks to the
 * shared m_found_callback, and dismiss starts each animated overlay playing before it disables
 * every overlay.
 */
#include "ho_game/levels/PhotoItem.h"

#include "kq/base_game/AnimatedControl.h"
#include "kq/base_game/AnimationInstance.h"

namespace kq::ho_game {

PhotoItem::PhotoItem(const std::string& name)
    : m_name(name)
{
}

PhotoItem::~PhotoItem() = default;

void PhotoItem::add_control(const std::shared_ptr<user_interface::BaseControl>& control)
{
    if (!control) {
        return;
    }
    m_controls.push_back(control);
    // Only button overlays get a click handler. Other controls are just kept, so dismiss and
    // disable_controls can reach them.
    if (auto* button = dynamic_cast<user_interface::BaseButtonControl*>(control.get())) {
        // The overlay lives in the level's tree; the item lives as long as the level.
        button->m_click = [this] {
            if (m_found_callback) {
                // The callback is copied before it is called, so it can replace or clear
                // m_found_callback without destroying the function that is running.
                const std::function<void()> call = m_found_callback;
                call();
            }
        };
    }
}

void PhotoItem::disable_controls()
{
    for (const auto& control : m_controls) {
        // Hover and pressed states are reset only on controls that are still enabled. A second
        // call only sets m_enabled again.
        if (control->m_enabled) {
            control->reset_hover();
            control->reset_pressed();
        }
        control->m_enabled = false;
    }
}

void PhotoItem::dismiss()
{
    for (const auto& control : m_controls) {
        if (auto* animated = dynamic_cast<base_game::AnimatedControl*>(control.get())) {
            if (animated->m_animation) {
                animated->m_animation->m_stop_time = -1.0f;
                animated->m_animation->m_is_playing = true;
            }
        }
    }
    disable_controls();
}

} // namespace kq::ho_game
