#pragma once

#include <list>
#include <memory>

#include "kq/low_level_logic/NamedId.h"
#include "kq/user_interface/BaseCursorSystem.h"
#include "kq/user_interface/MessageDispatcher.h"

namespace kq::render_system {
class RenderContext;
}

namespace kq::user_interface {

class BaseControl;
class BaseController;
class CursorManager;

// The user-interface state of one window: cursor and modifier keys (kept by
// the input listener), the dispatcher and keyboard focus, the render context,
// the per-frame controllers, the root control "root" and the cursor manager.
// Main thread only.
class UserInterfaceContext
{
public:
    using Controllers = std::list<std::shared_ptr<BaseController>>;

    explicit UserInterfaceContext(std::shared_ptr<render_system::RenderContext> render_context,
                                  BaseCursorSystem& cursor_system = platform_cursor_system());
    ~UserInterfaceContext();

    UserInterfaceContext(const UserInterfaceContext&) = delete;
    UserInterfaceContext& operator=(const UserInterfaceContext&) = delete;

    MessageDispatcher& dispatcher() { return m_dispatcher; }
    const std::shared_ptr<BaseControl>& root() const { return m_root; }
    const std::shared_ptr<render_system::RenderContext>& render_context() const { return m_render_context; }
    const std::shared_ptr<CursorManager>& cursor_manager() const { return m_cursor_manager; }

    // Controllers run in list order; owners add theirs at the end.
    Controllers& controllers() { return m_controllers; }
    // Drops every finished controller without updating it, updates the others.
    void update_controllers(float dt);

    BaseControl* focused_control() const { return m_focused_control; }
    // When the control is not focused already: the old holder loses the
    // focus, then the control gets it (null takes it from everybody).
    void set_focus(BaseControl* control);
    // Forgets the control as the focus holder, without telling anybody.
    void drop_focus(const BaseControl* control);

    // Custom cursors (files, cursor controls) or the system's own.
    void set_custom_cursors(bool custom);

    // Expires when the context goes; controls check it before reaching back.
    std::weak_ptr<const void> lifetime() const { return m_lifetime; }

    // The resource type of cursor files, "rt_cursor".
    static const low_level_logic::NamedId& cursor_type_id();

    // Window client pixels, written by the input listener.
    float m_cursor_x = 0;
    float m_cursor_y = 0;
    // The pointer as last received, before the window offset.
    float m_pointer_x = 0;
    float m_pointer_y = 0;
    bool m_shift = false;
    bool m_control = false;

private:
    std::shared_ptr<const void> m_lifetime;
    MessageDispatcher m_dispatcher;
    BaseControl* m_focused_control = nullptr;
    std::shared_ptr<render_system::RenderContext> m_render_context;
    Controllers m_controllers;
    std::shared_ptr<BaseControl> m_root;
    std::shared_ptr<CursorManager> m_cursor_manager;
};

} // namespace kq::user_interface
