/*
 * Tests what a UserInterfaceContext holds right after construction, how update_controllers drops
 * finished controllers, and the order in which the context releases its control tree and its
 * controllers. CountingController and LoggedOnDestruction write into a shared Log when they update
 * and when they are destroyed. Each test can therefore compare the exact order of events.
 */
#include <gtest/gtest.h>

#include "UserInterfaceTestSupport.h"
#include "kq/user_interface/BaseController.h"
#include "kq/user_interface/CursorManager.h"

using namespace kq::user_interface;
using namespace kq::user_interface::testing;

namespace {

class CountingController : public BaseController
{
public:
    CountingController(const std::string& name, Log* log)
        : m_name(name)
        , m_log(log)
    {
    }
    ~CountingController() override { m_log->push_back(m_name + " released"); }

    // dt is logged in whole milliseconds, truncated by the int cast, so 0.016 s logs as "first
    // 16".
    void update(float dt) override { m_log->push_back(m_name + " " + std::to_string(int(dt * 1000))); }

private:
    std::string m_name;
    Log* m_log;
};

class LoggedOnDestruction : public BaseControl
{
public:
    LoggedOnDestruction(UserInterfaceContext* context, Log* log)
        : BaseControl("logged", context)
        , m_log(log)
    {
    }
    ~LoggedOnDestruction() override
    {
        // The rest of the context is still there while the tree goes.
        m_log->push_back(context()->cursor_manager() ? "tree released first" : "tree released late");
    }

private:
    Log* m_log;
};

} // namespace

TEST(UserInterfaceContext, StartsWithARootAndSystemCursors)
{
    FakeCursorSystem cursors;
    UserInterfaceContext context(nullptr, cursors);
    ASSERT_TRUE(context.root());
    EXPECT_EQ(context.root()->m_name, "root");
    EXPECT_EQ(context.root()->context(), &context);
    EXPECT_EQ(context.focused_control(), nullptr);
    ASSERT_TRUE(context.cursor_manager());
    EXPECT_TRUE(context.cursor_manager()->uses_system_cursors());
    EXPECT_EQ(context.m_cursor_x, 0.0f);
    EXPECT_FALSE(context.m_shift);
    EXPECT_EQ(UserInterfaceContext::cursor_type_id().name(), "rt_cursor");
    // Comparing addresses shows that every call returns the same object.
    EXPECT_EQ(&UserInterfaceContext::cursor_type_id(), &UserInterfaceContext::cursor_type_id());
}

TEST(UserInterfaceContext, FinishedControllersAreDroppedWithoutALastUpdate)
{
    Log log;
    FakeCursorSystem cursors;
    UserInterfaceContext context(nullptr, cursors);
    auto first = std::make_shared<CountingController>("first", &log);
    auto second = std::make_shared<CountingController>("second", &log);
    context.controllers().push_back(first);
    context.controllers().push_back(second);
    context.update_controllers(0.016f);
    EXPECT_EQ(log, (Log{"first 16", "second 16"}));

    log.clear();
    first->m_finished = true;
    // After the reset the context holds the only reference. Dropping the finished controller
    // therefore destroys it before the second controller updates, and the finished one never gets
    // its 20 ms update.
    first.reset();
    context.update_controllers(0.02f);
    EXPECT_EQ(log, (Log{"first released", "second 20"}));
    // Only the unfinished controller stays in the list.
    EXPECT_EQ(context.controllers().size(), 1u);
}

TEST(UserInterfaceContext, TheTreeGoesFirstOnDestruction)
{
    Log log;
    FakeCursorSystem cursors;
    {
        UserInterfaceContext context(nullptr, cursors);
        // The root owns the control. Its destructor logs whether the cursor manager still exists
        // at that moment.
        context.root()->add_child(std::make_shared<LoggedOnDestruction>(&context, &log));
        context.controllers().push_back(std::make_shared<CountingController>("controller", &log));
    }
    // The tree is released before the controllers: its control still saw the cursor manager, and
    // the controller's destructor logged after it.
    EXPECT_EQ(log, (Log{"tree released first", "controller released"}));
}
