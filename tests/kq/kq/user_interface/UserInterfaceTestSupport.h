/*
 * Test doubles for the user interface. They are controls and renderables that log each
 * notification into a shared Log, a renderable with no on_clone override, and a cursor system that
 * records calls instead of changing the real cursor. Each log entry carries the object's name or
 * tag, so several doubles can share one Log and a test can compare the whole ordered list. The
 * doubles keep only a raw pointer to the Log, so the Log must outlive them, and make_control
 * builds a RecordingControl with a given size.
 */
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kq/user_interface/BaseControl.h"
#include "kq/user_interface/BaseControlRenderable.h"
#include "kq/user_interface/BaseCursorSystem.h"
#include "kq/user_interface/UserInterfaceContext.h"

namespace kq::user_interface::testing {

using Log = std::vector<std::string>;

// A control that writes every notification it gets into a shared log as
// "<name>.<event>", cursor messages as "<name>.cursor <type> <state> (<x>,<y>)".
class RecordingControl : public BaseControl
{
public:
    RecordingControl(const std::string& name, UserInterfaceContext* context, Log* log)
        : BaseControl(name, context)
        , m_log(log)
    {
    }

    // The copy keeps every field, m_log included, so it writes into the same log under the same
    // name.
    ControlPtr clone() const override { return ControlPtr(new RecordingControl(*this)); }

    void update(float) override { note("update"); }
    void on_cursor_message(const UserInterfaceMessage& m, int32_t state) override
    {
        note("cursor " + std::to_string(m.type) + " " + std::to_string(state) + " (" + std::to_string(m.x) + ","
             + std::to_string(m.y) + ")");
        // Besides the log line, each cursor message adds its state, whether the control counted as
        // pressed when it arrived, and the message itself. The three lists always stay the same
        // length.
        m_states.push_back(state);
        m_pressed_at_message.push_back(pressed());
        m_messages.push_back(m);
    }
    void on_command_message(const UserInterfaceMessage& m) override { note("command " + std::to_string(m.type)); }
    void on_symbol_message(const UserInterfaceMessage& m) override { note("symbol " + std::to_string(m.x)); }
    void on_renderable_changed() override { note("renderable_changed"); }
    void on_transform_changed() override { note("transform_changed"); }
    void on_size_changed() override { note("size_changed"); }
    void on_attached() override { note("attached"); }
    void on_detached() override { note("detached"); }
    void on_focus() override { note("focus"); }
    void on_focus_lost() override { note("focus_lost"); }
    void on_parent_size_changed() override { note("parent_size_changed"); }
    void on_child_size_changed() override { note("child_size_changed"); }
    void on_color_changed() override { note("color_changed"); }
    void on_press() override { note("press"); }
    void on_release() override { note("release"); }
    void on_mouse_enter() override { note("enter"); }
    void on_mouse_leave() override { note("leave"); }

    std::vector<int32_t> m_states;
    std::vector<bool> m_pressed_at_message;
    std::vector<UserInterfaceMessage> m_messages;

protected:
    void note(const std::string& event)
    {
        // A null log is allowed; the control then records only into its own lists.
        if (m_log) {
            m_log->push_back(m_name + "." + event);
        }
    }

private:
    Log* m_log;
};

// Logs as "<tag>:<event>"; its clone gets the tag with a "'" added.
class RecordingRenderable : public BaseControlRenderable
{
public:
    RecordingRenderable(const std::string& tag, Log* log)
        : m_tag(tag)
        , m_log(log)
    {
    }

    std::shared_ptr<render_system::BaseRenderable> on_clone() const override
    {
        // Each clone adds one "'" to the tag, so a clone of a clone logs as "tag''" and the log
        // tells originals from copies. The copy writes into the same log.
        return std::make_shared<RecordingRenderable>(m_tag + "'", m_log);
    }
    int32_t type_id() const override { return -1; }
    void render(render_system::RenderParameters&) override { note("render"); }
    uint32_t render_pass() const override { return 16; }

    void on_attached() override { note("attached"); }
    void on_detached() override { note("detached"); }
    void on_control_size_changed() override { note("size_changed"); }
    void on_control_color_changed() override { note("color_changed"); }
    void on_mouse_enter() override { note("enter"); }
    void on_mouse_leave() override { note("leave"); }
    void on_press() override { note("press"); }
    void on_release() override { note("release"); }

    std::string m_tag;

private:
    void note(const std::string& event)
    {
        if (m_log) {
            m_log->push_back(m_tag + ":" + event);
        }
    }

    Log* m_log;
};

// A renderable of a class that cannot copy itself (no on_clone of its own).
class UncopyableRenderable : public BaseControlRenderable
{
public:
    int32_t type_id() const override { return -1; }
    void render(render_system::RenderParameters&) override {}
    uint32_t render_pass() const override { return 16; }
};

// Records the calls the cursor manager makes. Handles are addresses of
// strings it keeps: "arrow", "wait" and the loaded paths.
class FakeCursorSystem : public BaseCursorSystem
{
public:
    Handle system_cursor(SystemCursor which) override
    {
        // sc_wait maps to "wait" and every other system cursor maps to "arrow". The handle is the
        // string's address, which name_of turns back into text. Asking for a system cursor is not
        // logged.
        return which == sc_wait ? static_cast<const void*>(&m_wait) : &m_arrow;
    }

    Handle load_cursor_file(const std::wstring& path) override
    {
        const std::string name(path.begin(), path.end());
        // The attempt is logged before the check, so a failed load still appears as "load <path>"
        // and returns null.
        m_calls.push_back("load " + name);
        if (!m_loadable.count(name)) {
            return nullptr;
        }
        // Each successful load makes a new string, so loading one path twice gives two different
        // handles.
        m_loaded.push_back(std::make_unique<std::string>(name));
        return m_loaded.back().get();
    }

    void destroy_cursor(Handle cursor) override { m_calls.push_back("destroy " + name_of(cursor)); }
    void set_cursor(Handle cursor) override { m_calls.push_back("set " + name_of(cursor)); }
    void show_cursor(bool show) override { m_calls.push_back(show ? "show" : "hide"); }

    std::string name_of(Handle cursor) const
    {
        // A null handle reads as "null". Any other handle is read as a string, so it must be one
        // this class returned.
        return cursor ? *static_cast<const std::string*>(cursor) : std::string("null");
    }

    std::set<std::string> m_loadable;
    Log m_calls;

private:
    const std::string m_arrow = "arrow";
    const std::string m_wait = "wait";
    // unique_ptr keeps each string at a fixed address while the vector grows, so handles already
    // returned stay valid.
    std::vector<std::unique_ptr<std::string>> m_loaded;
};

// Width and height default to 0 and are written straight into the fields.
inline std::shared_ptr<RecordingControl> make_control(const std::string& name, UserInterfaceContext* context, Log* log,
                                                      float width = 0, float height = 0)
{
    auto control = std::make_shared<RecordingControl>(name, context, log);
    control->m_width = width;
    control->m_height = height;
    return control;
}

} // namespace kq::user_interface::testing
