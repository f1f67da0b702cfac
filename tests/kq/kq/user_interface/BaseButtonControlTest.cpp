/*
 * Checks which of BaseButtonControl's std::function callbacks, its renderable's on_click and a
 * derived class's on_click run, and in what order, as move and button messages arrive through the
 * context's dispatcher. Every hook appends a fixed word to one shared Log, so each case compares
 * the whole sequence. Other tests cover a control lying over the button, a clone of a derived
 * button, a bare button, and a click callback that takes the button out of the tree mid-click.
 */
#include <gtest/gtest.h>

#include "UserInterfaceTestSupport.h"
#include "kq/user_interface/BaseButtonControl.h"
#include "kq/user_interface/BaseButtonControlRenderable.h"

using namespace kq::user_interface;
using namespace kq::user_interface::testing;

namespace {

// on_clone builds another logger on the same log, so a cloned button's renderable still logs
// "renderable click".
class LoggingButtonRenderable : public BaseButtonControlRenderable
{
public:
    explicit LoggingButtonRenderable(Log* log)
        : m_log(log)
    {
    }

    std::shared_ptr<kq::render_system::BaseRenderable> on_clone() const override
    {
        return std::make_shared<LoggingButtonRenderable>(m_log);
    }
    int32_t type_id() const override { return -1; }
    void render(kq::render_system::RenderParameters&) override {}
    uint32_t render_pass() const override { return 16; }
    void on_click() override { m_log->push_back("renderable click"); }

private:
    Log* m_log;
};

class LoggingButton : public BaseButtonControl
{
public:
    LoggingButton(UserInterfaceContext* context, Log* log)
        : BaseButtonControl("button", context)
        , m_log(log)
    {
    }

    // Logs the derived hook, so the tests can see whether a clone kept the derived class.
    void on_click() override { m_log->push_back("on_click"); }

private:
    Log* m_log;
};

// A 640 x 480 window with a 50 x 50 button at (100, 100) whose callbacks,
// renderable and on_click log by name.
class ButtonClicks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_context.root()->set_size(640, 480);
        m_button = std::make_shared<LoggingButton>(&m_context, &m_log);
        m_button->set_size(50, 50);
        m_button->set_position(100, 100);
        m_button->set_renderable(std::make_shared<LoggingButtonRenderable>(&m_log));
        // Wired before the button joins the tree, so no event reaches it unlogged.
        wire(*m_button);
        m_context.root()->add_child(m_button);
    }

    void wire(BaseButtonControl& button)
    {
        // Each lambda captures the fixture, which owns the log and outlives the button.
        button.m_click = [this] { m_log.push_back("click"); };
        button.m_enter = [this] { m_log.push_back("enter"); };
        button.m_leave = [this] { m_log.push_back("leave"); };
        button.m_press = [this] { m_log.push_back("press"); };
        button.m_release = [this] { m_log.push_back("release"); };
        button.m_up = [this] { m_log.push_back("up"); };
        button.m_down = [this] { m_log.push_back("down"); };
    }

    // The log is checked right after, so dispatch must have run every callback by the time it
    // returns.
    void send(int32_t type, int32_t x, int32_t y)
    {
        m_context.dispatcher().dispatch(UserInterfaceMessage(type, x, y));
    }

    Log m_log;
    FakeCursorSystem m_cursors;
    // Declared after m_cursors, and members are built in declaration order, so the context gets a
    // cursor system that already exists.
    UserInterfaceContext m_context{nullptr, m_cursors};
    std::shared_ptr<LoggingButton> m_button;
};

struct Step
{
    int32_t type;
    int32_t x;
    int32_t y;
};

struct ClickCase
{
    const char* title;
    std::vector<Step> steps;
    Log expected;
};

} // namespace

TEST_F(ButtonClicks, CallbacksComeInTheOrderOfTheClickRule)
{
    // Each case fixes the whole order. A press inside gives enter (if not already hovered), press
    // and down. A release inside after that press gives renderable click, click, on_click, up,
    // then release. A release outside gives only release, after the leave. A release inside
    // without an earlier press inside gives just up. Leaving and re-entering while held still
    // clicks. The right button does nothing.
    const ClickCase cases[] = {
        {"move on, press and release inside",
         {{uim_cursor_move, 120, 120}, {uim_left_button_down, 120, 120}, {uim_left_button_up, 121, 121}},
         {"enter", "press", "down", "renderable click", "click", "on_click", "up", "release"}},
        {"press inside, move out, release outside",
         {{uim_left_button_down, 120, 120}, {uim_cursor_move, 300, 300}, {uim_left_button_up, 300, 300}},
         {"enter", "press", "down", "leave", "release"}},
        {"press outside, move in, release inside",
         {{uim_left_button_down, 20, 20}, {uim_cursor_move, 120, 120}, {uim_left_button_up, 120, 120}},
         {"enter", "up"}},
        {"press inside, out and back in, release inside",
         {{uim_left_button_down, 120, 120},
          {uim_cursor_move, 300, 300},
          {uim_cursor_move, 120, 120},
          {uim_left_button_up, 120, 120}},
         {"enter", "press", "down", "leave", "enter", "renderable click", "click", "on_click", "up", "release"}},
        {"right button does nothing", {{uim_right_button_down, 120, 120}, {uim_right_button_up, 120, 120}}, {}},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.title);
        // Start outside and idle.
        send(uim_cursor_move, 600, 10);
        m_log.clear();
        for (const Step& step : c.steps) {
            send(step.type, step.x, step.y);
        }
        EXPECT_EQ(m_log, c.expected);
        // Every case, clicked or not, ends with the button no longer pressed.
        EXPECT_FALSE(m_button->pressed());
    }
}

TEST_F(ButtonClicks, ACoveredButtonGetsNoClick)
{
    // A 100 x 100 control at (90, 90), added after the button, lies over it and takes the press at
    // (120, 120).
    auto cover = make_control("cover", &m_context, nullptr, 100, 100);
    cover->set_position(90, 90);
    m_context.root()->add_child(cover);
    send(uim_left_button_down, 120, 120);
    send(uim_left_button_up, 120, 120);
    // front() is only streamed when the check fails, that is, when the log is not empty.
    EXPECT_TRUE(m_log.empty()) << m_log.front();
}

TEST_F(ButtonClicks, ACloneClicksButKeepsNoUpOrDownCallback)
{
    // Removed first, so only the clone is in the tree to take the click.
    m_button->remove_from_parent();
    const auto clone = std::dynamic_pointer_cast<BaseButtonControl>(m_button->make_clone());
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->type_id(), BaseButtonControl::static_type_id());
    EXPECT_NE(clone->type_id(), BaseControl::static_type_id());
    // The up and down callbacks are not copied; click, enter, press and release are, as the log
    // below shows.
    EXPECT_FALSE(clone->m_up);
    EXPECT_FALSE(clone->m_down);
    m_context.root()->add_child(clone);
    send(uim_left_button_down, 120, 120);
    send(uim_left_button_up, 120, 120);
    // The clone is a plain button: no on_click of the derived class.
    EXPECT_EQ(m_log, (Log{"enter", "press", "renderable click", "click", "release"}));
}

TEST_F(ButtonClicks, ClickWorksWithoutRenderableOrCallbacks)
{
    // A button with no renderable and no callbacks must handle press, release and a direct click()
    // without effect.
    auto plain = std::make_shared<BaseButtonControl>("plain", &m_context);
    plain->set_size(10, 10);
    m_context.root()->add_child(plain);
    send(uim_left_button_down, 5, 5);
    send(uim_left_button_up, 5, 5);
    plain->click();
    EXPECT_TRUE(m_log.empty());
}

// A click that removes the button from the tree (a screen closing) must not
// leave the rest of the click running on a destroyed control.
TEST_F(ButtonClicks, AClickCallbackMayRemoveTheButton)
{
    // Removing the button from the root and resetting m_button drops every owner the test holds.
    // The expected log still ends with on_click, up and release, so the button must stay alive
    // until the click finishes.
    m_button->m_click = [this] {
        m_log.push_back("click");
        m_context.root()->remove_child(m_button.get());
        m_button.reset();
    };
    send(uim_left_button_down, 120, 120);
    send(uim_left_button_up, 120, 120);
    EXPECT_EQ(m_log, (Log{"enter", "press", "down", "renderable click", "click", "on_click", "up", "release"}));
    // The removal inside the callback stands after the click.
    EXPECT_TRUE(m_context.root()->children().empty());
}
