#pragma once

#include <map>
#include <memory>
#include <string>

#include "kq/user_interface/BaseCursorSystem.h"

namespace kq::user_interface {

class BaseControl;
class UserInterfaceContext;

// Chooses the mouse cursor by name: a registered cursor control (drawn at
// the cursor by the tree), a cursor file of the resource type "rt_cursor",
// or the system's arrow and wait cursors. Main thread only.
class CursorManager
{
public:
    using Handle = BaseCursorSystem::Handle;

    CursorManager(UserInterfaceContext* context, BaseCursorSystem& system);
    ~CursorManager();

    CursorManager(const CursorManager&) = delete;
    CursorManager& operator=(const CursorManager&) = delete;

    // Names with ".cur" or ".ani" are files; other names are cursor controls.
    void set_cursor(const std::string& name);
    void set_custom_cursors(bool custom);
    bool uses_system_cursors() const { return m_system_cursors; }

    // Centres the active cursor control on the cursor position.
    void update_cursor_control(float x, float y);
    // Sets the current cursor again, when there is one.
    void apply_current_cursor();
    // Shows one of the system's cursors until the next cursor is set; the
    // current cursor stays what it was.
    void show_system_cursor_shape(BaseCursorSystem::SystemCursor which);
    // The platform pointer's visibility, for screens that hide it for a while.
    void show_system_cursor(bool show);

    // Makes a control selectable by name as an animated cursor.
    void register_cursor_control(const std::string& name, const std::shared_ptr<BaseControl>& control);

    Handle current_cursor() const { return m_current_cursor; }
    // The name last given to set_cursor; empty before any.
    const std::string& cursor_name() const { return m_cursor_name; }
    const std::shared_ptr<BaseControl>& cursor_control() const { return m_cursor_control; }

private:
    struct CachedCursor
    {
        Handle handle;
        // False for the system arrow standing in for a file that did not load.
        bool loaded;
    };

    Handle load_cursor(const std::string& name);

    UserInterfaceContext* m_context;
    BaseCursorSystem& m_system;
    std::map<std::string, std::shared_ptr<BaseControl>> m_cursor_controls;
    std::map<std::string, CachedCursor> m_cursor_cache;
    Handle m_current_cursor = nullptr;
    std::string m_cursor_name;
    std::shared_ptr<BaseControl> m_cursor_control;
    bool m_system_cursors = true;
};

} // namespace kq::user_interface
