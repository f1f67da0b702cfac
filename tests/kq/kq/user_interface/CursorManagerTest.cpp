/*
 * Checks how the cursor manager picks a shape for a cursor name. In system mode a name maps to the
 * wait or the arrow pointer; in custom mode it is loaded as a file through the current resource
 * manager; and a registered control can stand in for the pointer. FakeCursorSystem records every
 * call as a string in m_calls and lists the files it can load in m_loadable, so each test compares
 * call logs. The resource manager is process-wide, so the fixture installs it before each test and
 * removes it afterwards.
 */
#include <gtest/gtest.h>

#include "UserInterfaceTestSupport.h"
#include "kq/kq/resource_manager/FakeResourceStreamManager.h"
#include "kq/resource_manager/DummyResourceContext.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/user_interface/CursorManager.h"

using namespace kq::user_interface;
using namespace kq::user_interface::testing;
using kq::resource_manager::DummyResourceContext;
using kq::resource_manager::ResourceContextManager;

namespace {

// Cursor files are found through the resource manager: the fake stream
// manager names the file of "x.cur" "rt_cursor/x.cur".
class Cursors : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto streams = std::make_shared<kq::resource_manager::testing::FakeResourceStreamManager>();
        m_resources = std::make_shared<ResourceContextManager>(streams);
        m_resources->contexts()["rt_cursor"] = std::make_shared<DummyResourceContext>(streams);
        ResourceContextManager::set_current(m_resources);
        m_context = std::make_unique<UserInterfaceContext>(nullptr, m_system);
    }

    void TearDown() override
    {
        // Destroying the context destroys the cursors it loaded, as EachFileIsLoadedOnce shows, so
        // it is reset here, before the resource manager is cleared.
        m_context.reset();
        ResourceContextManager::set_current(nullptr);
    }

    CursorManager& manager() { return *m_context->cursor_manager(); }

    std::shared_ptr<ResourceContextManager> m_resources;
    FakeCursorSystem m_system;
    std::unique_ptr<UserInterfaceContext> m_context;
};

} // namespace

TEST_F(Cursors, ChoiceByModeAndName)
{
    struct ChoiceCase
    {
        bool custom;
        const char* name;
        Log calls;
        const char* current;
    };
    // In system mode a name with wait in it, await.cur included, picks the wait pointer. An
    // unknown name with no registered control sets the arrow yet leaves the current cursor null.
    // In custom mode the name is prefixed with rt_cursor/ and loaded.
    const ChoiceCase cases[] = {
        {false, "wait.ani", {"set wait", "show"}, "wait"},
        {false, "default.cur", {"set arrow", "show"}, "arrow"},
        {false, "pointer.cur", {"set arrow", "show"}, "arrow"},
        {false, "await.cur", {"set wait", "show"}, "wait"},
        {false, "hand", {"set arrow", "show"}, "null"},
        {true, "default.cur", {"load rt_cursor/default.cur", "set rt_cursor/default.cur", "show"},
         "rt_cursor/default.cur"},
        {true, "wait.ani", {"load rt_cursor/wait.ani", "set rt_cursor/wait.ani", "show"}, "rt_cursor/wait.ani"},
        // A file that cannot be loaded gives the arrow, never a pointer without a shape.
        {true, "missing.cur", {"load rt_cursor/missing.cur", "set arrow", "show"}, "arrow"},
        // Nor may a name lead out of the cursor folder.
        {true, "../options/config.cur", {"set arrow", "show"}, "arrow"},
        {true, "hand", {"set arrow", "show"}, "null"},
    };
    // Only these two files load; every other load in the cases fails.
    m_system.m_loadable = {"rt_cursor/default.cur", "rt_cursor/wait.ani"};
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(std::string(c.custom ? "custom " : "system ") + c.name);
        // A new context each time, so nothing is cached yet.
        m_context = std::make_unique<UserInterfaceContext>(nullptr, m_system);
        manager().set_custom_cursors(c.custom);
        m_system.m_calls.clear();
        manager().set_cursor(c.name);
        EXPECT_EQ(m_system.m_calls, c.calls);
        EXPECT_EQ(m_system.name_of(manager().current_cursor()), c.current);
        EXPECT_EQ(manager().uses_system_cursors(), !c.custom);
        // The name asked for, whatever stands in for it.
        EXPECT_EQ(manager().cursor_name(), c.name);
    }
}

TEST_F(Cursors, EachFileIsLoadedOnceWhetherItLoadsOrNot)
{
    m_system.m_loadable = {"rt_cursor/default.cur"};
    m_context->set_custom_cursors(true);
    // Two rounds: the second round finds both files cached, the failed one too, so no load
    // repeats. The last call leaves the arrow because broken.cur failed to load.
    for (int i = 0; i < 2; ++i) {
        manager().set_cursor("default.cur");
        manager().set_cursor("broken.cur");
    }
    const Log& calls = m_system.m_calls;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "load rt_cursor/default.cur"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "load rt_cursor/broken.cur"), 1);
    EXPECT_EQ(m_system.name_of(manager().current_cursor()), "arrow");

    // Only loaded cursors are destroyed with the manager; the arrow belongs to the system.
    m_system.m_calls.clear();
    m_context.reset();
    EXPECT_EQ(m_system.m_calls, Log{"destroy rt_cursor/default.cur"});
}

TEST_F(Cursors, WithoutAResourceManagerFilesFallBackToTheArrow)
{
    // Cleared after the context is built: the lookup happens at set_cursor, which then falls back
    // to the arrow without trying a load.
    ResourceContextManager::set_current(nullptr);
    m_context->set_custom_cursors(true);
    m_system.m_calls.clear();
    manager().set_cursor("default.cur");
    EXPECT_EQ(m_system.m_calls, (Log{"set arrow", "show"}));
}

TEST_F(Cursors, SwitchingModesSetsTheCurrentCursorAgain)
{
    m_system.m_calls.clear();
    manager().set_custom_cursors(true);
    // No cursor has been set yet, so switching modes only shows the pointer.
    EXPECT_EQ(m_system.m_calls, Log{"show"});
    manager().set_cursor("wait.ani");
    m_system.m_calls.clear();
    // This switch goes through the context's setter. It reports the arrow, not the wait pointer
    // that wait.ani picks when chosen in system mode.
    m_context->set_custom_cursors(false);
    EXPECT_EQ(m_system.m_calls, (Log{"set arrow", "show"}));
    EXPECT_TRUE(manager().uses_system_cursors());
}

TEST_F(Cursors, CursorControlsFollowTheCursorAsChildrenOfTheRoot)
{
    Log log;
    auto hand = make_control("hand", m_context.get(), &log, 20, 30);
    manager().register_cursor_control("hand", hand);
    m_system.m_calls.clear();
    manager().set_cursor("hand");
    // A registered control hides the system pointer instead of setting a shape, and the control is
    // added under the root.
    EXPECT_EQ(m_system.m_calls, Log{"hide"});
    EXPECT_EQ(manager().cursor_control(), hand);
    EXPECT_EQ(hand->parent(), m_context->root().get());
    EXPECT_EQ(manager().current_cursor(), nullptr);

    // The expected offsets are the point minus 10 and 15: 100.5 - 10 = 90.5 and 50 - 15 = 35.
    manager().update_cursor_control(100.5f, 50);
    EXPECT_FLOAT_EQ(hand->local_transform().e41, 90.5f);
    EXPECT_FLOAT_EQ(hand->local_transform().e42, 35.0f);

    hand->m_visible = false;
    m_system.m_calls.clear();
    // A mode switch while the control is active hides the pointer again and makes the control
    // visible.
    manager().set_custom_cursors(true);
    EXPECT_EQ(m_system.m_calls, Log{"hide"});
    EXPECT_TRUE(hand->m_visible);

    // The same control again, then a file: the control leaves the root.
    manager().set_cursor("hand");
    EXPECT_EQ(hand->parent(), m_context->root().get());
    // Choosing the same control again does not add it to the root a second time.
    EXPECT_EQ(m_context->root()->children().size(), 1u);
    manager().set_cursor("default.cur");
    EXPECT_EQ(hand->parent(), nullptr);
    EXPECT_EQ(manager().cursor_control(), nullptr);
    EXPECT_TRUE(m_context->root()->children().empty());
    // The detached control no longer follows the cursor, so its x stays at 90.5.
    manager().update_cursor_control(0, 0);
    EXPECT_FLOAT_EQ(hand->local_transform().e41, 90.5f);
}

TEST_F(Cursors, ScreensMayHideAndShowThePointer)
{
    m_system.m_calls.clear();
    // Screen requests pass straight to the system as hide and show.
    manager().show_system_cursor(false);
    manager().show_system_cursor(true);
    EXPECT_EQ(m_system.m_calls, (Log{"hide", "show"}));
}
