#pragma once

// Screens that log their notifications the way the toolkit tests'
// RecordingControl logs its own, over a context without a render context.

#include <memory>
#include <string>

#include "kq/base_game/BaseScreenControl.h"
#include "kq/base_game/BaseScreensManager.h"
#include "kq/kq/user_interface/UserInterfaceTestSupport.h"
#include "kq/user_interface/UserInterfaceContext.h"

namespace kq::base_game::testing {

using user_interface::testing::Log;

class RecordingScreen : public BaseScreenControl
{
public:
    RecordingScreen(const std::string& name, user_interface::UserInterfaceContext* context, Log* log)
        : BaseScreenControl(name, context)
        , m_log(log)
    {
    }

    void on_attach(BaseScreensManager* manager) override
    {
        // The manager is kept so tests can check which one attached the screen; detach does not
        // clear it.
        m_attached_to = manager;
        note("attach");
    }
    void on_detach() override { note("detach"); }
    void on_show_begin() override { note("show_begin"); }
    void on_show_end() override { note("show_end"); }
    void on_hide_begin() override { note("hide_begin"); }
    void on_hide_end() override { note("hide_end"); }

    BaseScreensManager* m_attached_to = nullptr;

private:
    void note(const std::string& event)
    {
        // A null log makes noting a no-op, so these screens also work where nothing is recorded.
        if (m_log) {
            // m_name comes from BaseScreenControl, so a screen named "a" logs e.g. "a.show_begin".
            m_log->push_back(m_name + "." + event);
        }
    }

    Log* m_log;
};

// A screens manager that also logs its transition operations as "manager.<operation> <type>".
class RecordingScreensManager : public BaseScreensManager
{
public:
    RecordingScreensManager(user_interface::UserInterfaceContext* context,
                            const std::shared_ptr<BaseScreenControl>& first, Log* log)
        : BaseScreensManager("manager", context, first)
        , m_log(log)
    {
    }

    // These expose the base's outgoing and incoming screens so tests can see which screens a
    // transition moves.
    const std::shared_ptr<BaseScreenControl>& outgoing() const { return m_outgoing; }
    const std::shared_ptr<BaseScreenControl>& incoming() const { return m_incoming; }

protected:
    // std::to_string writes the animation type as a number, so a type with value 2 logs
    // "manager.start_push 2".
    void start_push_transition(ScreenAnimationType type) override { note("start_push " + std::to_string(type)); }
    void start_pop_transition(ScreenAnimationType type) override { note("start_pop " + std::to_string(type)); }
    void start_replace_transition(ScreenAnimationType type) override
    {
        note("start_replace " + std::to_string(type));
    }
    void on_push_finished() override { note("push_finished"); }
    void on_pop_finished() override { note("pop_finished"); }
    void on_replace_finished() override { note("replace_finished"); }

private:
    void note(const std::string& event)
    {
        if (m_log) {
            m_log->push_back("manager." + event);
        }
    }

    Log* m_log;
};

// A context over the fake cursor system, with nothing to draw on.
class ScreenContext
{
public:
    std::shared_ptr<RecordingScreen> screen(const std::string& name)
    {
        // Each screen keeps raw pointers to this object's context and log, so the ScreenContext
        // must outlive every screen it makes.
        return std::make_shared<RecordingScreen>(name, &m_context, &m_log);
    }

    user_interface::testing::FakeCursorSystem m_cursors;
    // Members are built in declaration order, so m_cursors exists before the context that is given
    // it; swapping the two would hand the context an unbuilt cursor system.
    user_interface::UserInterfaceContext m_context{nullptr, m_cursors};
    Log m_log;
};

} // namespace kq::base_game::testing
