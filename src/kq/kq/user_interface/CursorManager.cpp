/*
 * Chooses the mouse cursor by name in set_cursor, which takes one of three paths. A registered
 * cursor control is added to the root's tree with the platform pointer hidden. A file name gives a
 * system arrow or wait shape while system cursors are in use, or otherwise a handle from
 * load_cursor. Any other name gives the plain arrow. load_cursor caches one entry per name,
 * fallbacks included, and the destructor frees only the handles that really loaded. While a cursor
 * control is active, update_cursor_control must be called with each pointer position to keep it
 * under the pointer.
 */
#include "kq/user_interface/CursorManager.h"

#include "kq/Exception.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/resource_manager/ResourceNameValidation.h"
#include "kq/user_interface/BaseControl.h"
#include "kq/user_interface/UserInterfaceContext.h"

namespace kq::user_interface {

namespace {

// Matches anywhere in the name, not only at its end: "hand.cur.png" counts as a cursor file.
bool contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

CursorManager::CursorManager(UserInterfaceContext* context, BaseCursorSystem& system)
    : m_context(context)
    , m_system(system)
{
}

CursorManager::~CursorManager()
{
    // Fallback entries hold the system arrow, which this manager does not own, so only loaded
    // files are destroyed.
    for (const auto& entry : m_cursor_cache) {
        if (entry.second.loaded) {
            m_system.destroy_cursor(entry.second.handle);
        }
    }
    m_current_cursor = nullptr;
    m_cursor_control.reset();
    m_cursor_cache.clear();
    m_cursor_controls.clear();
}

void CursorManager::set_cursor(const std::string& name)
{
    m_cursor_name = name;
    // Cleared first, so a control name or an unregistered name leaves no handle, and
    // apply_current_cursor then does nothing.
    m_current_cursor = nullptr;
    // The old control leaves the tree before another is chosen, so this manager never has two
    // cursor controls in the tree.
    if (m_cursor_control) {
        if (m_context && m_context->root()) {
            m_context->root()->remove_child(m_cursor_control.get());
        }
        m_cursor_control.reset();
    }

    if (!contains(name, ".ani") && !contains(name, ".cur")) {
        const auto found = m_cursor_controls.find(name);
        if (found != m_cursor_controls.end() && found->second) {
            m_cursor_control = found->second;
            m_system.show_cursor(false);
            if (m_context && m_context->root()) {
                m_context->root()->add_child(m_cursor_control);
            }
            return;
        }
        // An unregistered control name falls back to the visible system arrow.
        m_system.set_cursor(m_system.system_cursor(BaseCursorSystem::sc_arrow));
        m_system.show_cursor(true);
        return;
    }

    // In system-cursor mode, which is the starting mode, no file is read: any name containing
    // "wait" gives the wait shape and every other name gives the arrow.
    if (m_system_cursors) {
        m_current_cursor =
            m_system.system_cursor(contains(name, "wait") ? BaseCursorSystem::sc_wait : BaseCursorSystem::sc_arrow);
    } else {
        m_current_cursor = load_cursor(name);
    }
    m_system.set_cursor(m_current_cursor);
    m_system.show_cursor(true);
}

CursorManager::Handle CursorManager::load_cursor(const std::string& name)
{
    const auto cached = m_cursor_cache.find(name);
    // A hit returns even a fallback arrow, so a file that failed once is not tried again.
    if (cached != m_cursor_cache.end()) {
        return cached->second.handle;
    }
    std::wstring path;
    const auto resources = resource_manager::ResourceContextManager::current();
    // A name that would leave the cursor folder is a file that cannot be loaded.
    if (resources && resource_manager::is_valid_resource_name(name)) {
        try {
            path = resources->path_of(resource_manager::ResourceID(UserInterfaceContext::cursor_type_id(), name, 0));
        } catch (const Exception&) {
            path.clear();
        }
    }
    Handle handle = path.empty() ? nullptr : m_system.load_cursor_file(path);
    // A file that cannot be read must not leave the pointer without a shape.
    const bool loaded = handle != nullptr;
    if (!loaded) {
        handle = m_system.system_cursor(BaseCursorSystem::sc_arrow);
    }
    m_cursor_cache[name] = CachedCursor{handle, loaded};
    return handle;
}

void CursorManager::set_custom_cursors(bool custom)
{
    // Only the mode changes; the current handle was chosen under the old mode and is set again as
    // it is, so the new mode applies from the next set_cursor.
    m_system_cursors = !custom;
    if (m_current_cursor) {
        m_system.set_cursor(m_current_cursor);
    }
    if (!m_cursor_control) {
        m_system.show_cursor(true);
    } else {
        m_system.show_cursor(false);
        m_cursor_control->m_visible = true;
    }
}

void CursorManager::show_system_cursor_shape(BaseCursorSystem::SystemCursor which)
{
    m_system.set_cursor(m_system.system_cursor(which));
}

void CursorManager::update_cursor_control(float x, float y)
{
    if (m_cursor_control) {
        // Offsets by half the control's size: a 32 x 32 control at pointer (100, 50) is placed at
        // (84, 34).
        m_cursor_control->set_position(x - m_cursor_control->m_width / 2, y - m_cursor_control->m_height / 2);
    }
}

void CursorManager::apply_current_cursor()
{
    if (m_current_cursor) {
        m_system.set_cursor(m_current_cursor);
    }
}

void CursorManager::show_system_cursor(bool show)
{
    m_system.show_cursor(show);
}

void CursorManager::register_cursor_control(const std::string& name, const std::shared_ptr<BaseControl>& control)
{
    m_cursor_controls[name] = control;
}

} // namespace kq::user_interface
