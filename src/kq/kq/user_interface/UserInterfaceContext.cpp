/*
 * Holds one window's user-interface state and builds and tears it down in a fixed order. The
 * constructor sets the dispatcher and render context first, then makes the root control and the
 * cursor manager, handing each this context. The destructor releases the tree first, then the
 * cursor manager, the controllers and the render context, and resets the lifetime token last. Each
 * frame, update_controllers walks the controller list, and set_focus and drop_focus maintain the
 * single, unowned focus pointer.
 */
#include "kq/user_interface/UserInterfaceContext.h"

#include "kq/user_interface/BaseControl.h"
#include "kq/user_interface/BaseController.h"
#include "kq/user_interface/CursorManager.h"

namespace kq::user_interface {

UserInterfaceContext::UserInterfaceContext(std::shared_ptr<render_system::RenderContext> render_context,
                                           BaseCursorSystem& cursor_system)
    : m_lifetime(std::make_shared<char>(0))
    , m_dispatcher(this)
    , m_render_context(std::move(render_context))
{
    // Made in the body, after every member is initialised, so the root sees a context with its
    // dispatcher and render context already set.
    m_root = std::make_shared<BaseControl>("root", this);
    m_cursor_manager = std::make_shared<CursorManager>(this, cursor_system);
}

UserInterfaceContext::~UserInterfaceContext()
{
    // The tree goes first, while everything it may reach is still here.
    m_root.reset();
    m_cursor_manager.reset();
    m_controllers.clear();
    m_render_context.reset();
    m_focused_control = nullptr;
    m_lifetime.reset();
}

void UserInterfaceContext::update_controllers(float dt)
{
    for (auto it = m_controllers.begin(); it != m_controllers.end();) {
        // The local copy keeps the controller alive through its own update even if the list entry
        // goes.
        const std::shared_ptr<BaseController> controller = *it;
        if (!controller || controller->m_finished) {
            // erase returns the next entry. For example, with [A finished, B], A is removed
            // without an update and B is updated.
            it = m_controllers.erase(it);
            continue;
        }
        controller->update(dt);
        ++it;
    }
}

void UserInterfaceContext::set_focus(BaseControl* control)
{
    // Returning early avoids a lost/gained pair on the same control.
    if (control == m_focused_control) {
        return;
    }
    if (BaseControl* previous = m_focused_control) {
        previous->on_focus_lost();
    }
    // Set between the two calls: the old holder is told first, and the new holder already sees
    // itself focused.
    m_focused_control = control;
    if (control) {
        control->on_focus();
    }
}

void UserInterfaceContext::drop_focus(const BaseControl* control)
{
    // Only clears the focus on a match; the pointer is never owned, so nothing is freed.
    if (m_focused_control == control) {
        m_focused_control = nullptr;
    }
}

void UserInterfaceContext::set_custom_cursors(bool custom)
{
    // The constructor always creates the cursor manager, and only the destructor resets it.
    m_cursor_manager->set_custom_cursors(custom);
}

const low_level_logic::NamedId& UserInterfaceContext::cursor_type_id()
{
    static const low_level_logic::NamedId id("rt_cursor");
    return id;
}

} // namespace kq::user_interface
