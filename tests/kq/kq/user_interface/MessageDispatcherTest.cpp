/*
 * Drives the context's dispatcher with one message at a time and checks several things through the
 * entries each recording control writes under its name: who hears the message, in what order, in
 * which cursor state and at which local point. The fixture sizes the root to 640 x 480 and adds
 * children to it or to a given parent, with later children lying above earlier ones. send clears
 * the log before each dispatch, so every check sees the effects of one message only. The last test
 * destroys the context from inside its own dispatch.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "UserInterfaceTestSupport.h"
#include "kq/user_interface/CursorManager.h"

using namespace kq::user_interface;
using namespace kq::user_interface::testing;

namespace {

// A 640 x 480 window whose controls log into one list.
class Routing : public ::testing::Test
{
protected:
    void SetUp() override { m_context.root()->set_size(640, 480); }

    // Makes a control that logs into m_log, places it in its parent's space and attaches it to the
    // given parent or to the root; the ordering checks below rely on a child added later sitting
    // above earlier ones.
    std::shared_ptr<RecordingControl> add(const std::string& name, float x, float y, float width, float height,
                                          BaseControl* parent = nullptr)
    {
        auto control = make_control(name, &m_context, &m_log, width, height);
        control->set_position(x, y);
        (parent ? parent : m_context.root().get())->add_child(control);
        return control;
    }

    // Clearing first leaves m_log holding only what this one dispatch caused; the coordinates are
    // in window space and default to the origin.
    void send(int32_t type, int32_t x = 0, int32_t y = 0)
    {
        m_log.clear();
        m_context.dispatcher().dispatch(UserInterfaceMessage(type, x, y));
    }

    // Keeps entries that begin with the name and a dot (rfind at 0 is a prefix test), so a
    // renderable's "panel_look:" entries and a longer name sharing the prefix stay out.
    Log events_of(const std::string& name) const
    {
        Log result;
        std::copy_if(m_log.begin(), m_log.end(), std::back_inserter(result),
                     [&name](const std::string& entry) { return entry.rfind(name + ".", 0) == 0; });
        return result;
    }

    Log m_log;
    FakeCursorSystem m_cursors;
    // Declared after m_cursors, which it takes by reference, so the cursor system is built before
    // it and destroyed after it.
    UserInterfaceContext m_context{nullptr, m_cursors};
};

} // namespace

TEST_F(Routing, ASiblingAboveCoversUnlessItPassesThrough)
{
    struct CoverCase
    {
        bool pass_through;
        int32_t button_state;
        bool button_pressed;
    };
    // In the covering case the button beneath hears the press as outside and stays unpressed; with
    // pass-through it hears it as inside and is pressed along with the cover.
    for (const CoverCase& c : {CoverCase{false, cs_outside, false}, CoverCase{true, cs_inside, true}}) {
        SCOPED_TRACE(c.pass_through ? "pass-through" : "covering");
        // Emptying the root gives each case a fresh pair, and adding the cover second puts it
        // above the button.
        m_context.root()->remove_all_children();
        auto button = add("button", 10, 10, 50, 50);
        auto cover = add("cover", 0, 0, 100, 100);
        cover->m_pass_through = c.pass_through;
        send(uim_left_button_down, 20, 20);
        EXPECT_EQ(cover->m_states.back(), cs_inside);
        EXPECT_TRUE(cover->pressed());
        EXPECT_EQ(button->m_states.back(), c.button_state);
        // The press at (20, 20) reaches the button at (10, 10) as 20 - 10 = 10 on each axis.
        EXPECT_EQ(button->pressed(), c.button_pressed);
        // Local space, rounded.
        EXPECT_EQ(button->m_messages.back().x, 10);
        EXPECT_EQ(button->m_messages.back().y, 10);
        // The topmost child hears first; the root, over its children, is neither hovered nor pressed.
        EXPECT_EQ(m_log.front().rfind("cover.", 0), 0u);
        EXPECT_EQ(m_log.back().rfind("button.cursor", 0), 0u);
        EXPECT_FALSE(m_context.root()->pressed());
        EXPECT_FALSE(m_context.root()->hovered());
    }
}

TEST_F(Routing, AParentOverItsChildIsCoveredAndLosesItsHover)
{
    auto panel = add("panel", 0, 0, 200, 200);
    auto child = add("child", 50, 50, 50, 50, panel.get());
    panel->set_renderable(std::make_shared<RecordingRenderable>("panel_look", &m_log));

    // Over the panel alone it enters, then gets the move at (10, 10), because its space matches
    // the window's.
    send(uim_cursor_move, 10, 10);
    EXPECT_EQ(events_of("panel"), (Log{"panel.enter", "panel.cursor 6 0 (10,10)"}));
    EXPECT_TRUE(panel->hovered());

    // At (60, 60) the child, topmost there, enters and sees (60 - 50, 60 - 50) = (10, 10); the
    // panel still hears the move, in a different state, and then leaves.
    send(uim_cursor_move, 60, 60);
    EXPECT_EQ(events_of("child"), (Log{"child.enter", "child.cursor 6 0 (10,10)"}));
    EXPECT_EQ(events_of("panel"), (Log{"panel.cursor 6 2 (60,60)", "panel.leave"}));
    // The panel's renderable is told of the leave exactly once.
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "panel_look:leave"), 1);
    EXPECT_FALSE(panel->hovered());
    EXPECT_TRUE(child->hovered());

    // A press over the child does not press or hover the parent.
    send(uim_left_button_down, 60, 60);
    EXPECT_FALSE(panel->pressed());
    EXPECT_FALSE(panel->hovered());
    EXPECT_TRUE(child->pressed());
    // Hover ends only on motion.
    send(uim_left_button_up, 300, 300);
    EXPECT_TRUE(child->hovered());
    send(uim_cursor_move, 300, 300);
    EXPECT_FALSE(child->hovered());
}

TEST_F(Routing, ReleaseSeesThePressFirstWhereverTheButtonGoesUp)
{
    struct ReleaseCase
    {
        const char* title;
        int32_t up_x, up_y;
        int32_t state_at_up;
    };
    const ReleaseCase cases[] = {
        {"inside", 30, 30, cs_inside},
        {"outside, over the window", 300, 300, cs_outside},
        {"outside the window", 700, 300, cs_outside},
    };
    // Each case presses at (30, 30), which the button at (10, 10) sees as (20, 20), then moves and
    // releases at the case's point.
    for (const ReleaseCase& c : cases) {
        SCOPED_TRACE(c.title);
        m_context.root()->remove_all_children();
        auto button = add("button", 10, 10, 50, 50);
        send(uim_cursor_move, 30, 30);
        send(uim_left_button_down, 30, 30);
        EXPECT_EQ(events_of("button"), (Log{"button.press", "button.cursor 0 0 (20,20)"}));
        send(uim_cursor_move, c.up_x, c.up_y);
        send(uim_left_button_up, c.up_x, c.up_y);
        // A click is an up, inside, while pressed: only the first case is one.
        EXPECT_EQ(button->m_states.back(), c.state_at_up);
        // Recorded when the message arrived, so true in all three cases shows the release is
        // delivered before the pressed flag is cleared.
        EXPECT_TRUE(button->m_pressed_at_message.back());
        EXPECT_EQ(events_of("button").back(), "button.release");
        EXPECT_FALSE(button->pressed());
    }
}

TEST_F(Routing, HiddenAndDisabledControlsAreSkippedAndCoverNothing)
{
    for (const char* which : {"hidden", "disabled"}) {
        SCOPED_TRACE(which);
        m_context.root()->remove_all_children();
        auto below = add("below", 0, 0, 100, 100);
        auto above = add("above", 0, 0, 100, 100);
        auto inner = add("inner", 0, 0, 100, 100, above.get());
        if (std::string(which) == "hidden") {
            above->m_visible = false;
        } else {
            above->m_enabled = false;
        }
        // The point (5, 5) lies in all three rectangles; the skipped control and its whole subtree
        // are passed over, and the one below hears the press as inside, as if nothing were above
        // it.
        send(uim_left_button_down, 5, 5);
        EXPECT_TRUE(events_of("above").empty());
        EXPECT_TRUE(events_of("inner").empty());
        EXPECT_EQ(below->m_states.back(), cs_inside);
    }

    // With the root itself hidden, no control hears even a move.
    m_context.root()->m_visible = false;
    send(uim_cursor_move, 5, 5);
    EXPECT_TRUE(m_log.empty());
}

TEST_F(Routing, OutsideTheRootEveryoneHearsOutside)
{
    // The button reaches past the 640 x 480 root, so a point inside the button but outside the
    // root still counts as outside for it; its local point is (650 - 600, 450 - 400).
    auto button = add("button", 600, 400, 100, 100);
    send(uim_cursor_move, 650, 450);
    EXPECT_EQ(button->m_states.back(), cs_outside);
    // Heard as outside, the move produces a cursor entry but no enter.
    EXPECT_EQ(m_log, Log{"button.cursor 6 1 (50,50)"});
    EXPECT_FALSE(button->hovered());
}

TEST_F(Routing, CatchAllReachesChildrenOutsideItsRectangle)
{
    // The layer is only 10 x 10, yet with m_catch_all its child at (200, 200) is still searched;
    // the layer, lying under that child, reports covered.
    auto layer = add("layer", 0, 0, 10, 10);
    layer->m_catch_all = true;
    auto far_child = add("far", 200, 200, 20, 20, layer.get());
    send(uim_left_button_down, 205, 205);
    EXPECT_EQ(layer->m_states.back(), cs_inside_covered);
    EXPECT_EQ(far_child->m_states.back(), cs_inside);
    EXPECT_TRUE(far_child->pressed());
    // Inside only while the parent is.
    send(uim_cursor_move, 700, 205);
    EXPECT_EQ(layer->m_states.back(), cs_outside);
}

TEST_F(Routing, ChildCoordinatesAreLocalAndRoundedTowardZero)
{
    struct PointCase
    {
        float x, scale;
        int32_t message_x;
        int32_t expected;
    };
    const PointCase cases[] = {
        {10.25f, 1, 20, 10},    // 9.75 + 0.5 = 10.25
        {10.75f, 1, 20, 9},     // 9.25 + 0.5 = 9.75
        {20.7f, 1, 20, 0},      // -0.7 + 0.5 = -0.2, toward zero
        {25, 1, 20, -4},        // -5 + 0.5 = -4.5
        {0, 2, 21, 11},         // 21 / 2 = 10.5, + 0.5 = 11
    };
    // Each case rebuilds one wide child, so its last message is the one just sent.
    for (const PointCase& c : cases) {
        m_context.root()->remove_all_children();
        auto child = add("child", c.x, 0, 1000, 1000);
        child->m_anchor_flags = af_horizontal_centre | af_top;
        // The scale divides the offset from the child's origin before rounding, as in the last
        // case's 21 / 2.
        child->set_linear_transform(c.scale, 0, 0, c.scale);
        send(uim_cursor_move, c.message_x, 0);
        EXPECT_EQ(child->m_messages.back().x, c.expected) << c.x << " " << c.message_x;
    }

    // A control squashed flat gets an unusable inverse; its messages stay defined.
    m_context.root()->remove_all_children();
    auto flat = add("flat", 0, 0, 10, 10);
    // A zero matrix has no inverse; the only check here is that the move still reaches the
    // control.
    flat->set_linear_transform(0, 0, 0, 0);
    send(uim_cursor_move, 5, 5);
    ASSERT_FALSE(flat->m_messages.empty());
}

TEST_F(Routing, OnlyTheDisplacementMessageCarriesItsExtras)
{
    auto child = add("child", 0, 0, 50, 50);
    // Both messages are built with 7 and -3; the displacement keeps them and the button press
    // below arrives with zeros.
    m_context.dispatcher().dispatch(UserInterfaceMessage(uim_cursor_displacement, 5, 5, 7, -3));
    EXPECT_EQ(child->m_messages.back().extra1, 7);
    EXPECT_EQ(child->m_messages.back().extra2, -3);
    m_context.dispatcher().dispatch(UserInterfaceMessage(uim_right_button_down, 5, 5, 7, -3));
    EXPECT_EQ(child->m_messages.back().type, uim_right_button_down);
    EXPECT_EQ(child->m_messages.back().extra1, 0);
    EXPECT_EQ(child->m_messages.back().extra2, 0);
}

TEST_F(Routing, TheCurrentCursorIsSetAgainWhileTheCursorIsOverTheWindow)
{
    // Each move inside the window sets the chosen cursor again, which the fake logs as "set wait";
    // a move at x = 700, past the 640-wide window, sets nothing.
    m_context.cursor_manager()->set_cursor("wait.ani");
    m_cursors.m_calls.clear();
    send(uim_cursor_move, 10, 10);
    EXPECT_EQ(m_cursors.m_calls, Log{"set wait"});
    m_cursors.m_calls.clear();
    send(uim_cursor_move, 700, 10);
    EXPECT_TRUE(m_cursors.m_calls.empty());

    // Nothing to set again after a name that is neither file nor control.
    m_context.cursor_manager()->set_cursor("nothing");
    m_cursors.m_calls.clear();
    send(uim_cursor_move, 10, 10);
    EXPECT_TRUE(m_cursors.m_calls.empty());
}

TEST_F(Routing, SymbolsGoToTheFocusedControlWhileItIsVisibleAndEnabled)
{
    auto field = add("field", 0, 0, 10, 10);
    // With no control focused, a symbol goes nowhere.
    send(uim_symbol, 'a');
    EXPECT_TRUE(m_log.empty());

    m_context.set_focus(field.get());
    // The character travels in x; 0x416 is logged in decimal as 1046.
    send(uim_symbol, 0x416);
    EXPECT_EQ(m_log, Log{"field.symbol 1046"});

    // Hiding the control, and then disabling it, each block delivery on their own.
    field->m_visible = false;
    send(uim_symbol, 'b');
    EXPECT_TRUE(m_log.empty());
    field->m_visible = true;
    field->m_enabled = false;
    send(uim_symbol, 'b');
    EXPECT_TRUE(m_log.empty());
    // Hiding or disabling did not move the focus.
    EXPECT_EQ(m_context.focused_control(), field.get());
}

TEST_F(Routing, FocusChangesTellTheOldHolderFirst)
{
    auto first = add("first", 0, 0, 10, 10);
    auto second = add("second", 0, 0, 10, 10);
    m_log.clear();
    // Focusing the same control twice logs only once, and clearing the focus with nullptr tells
    // the holder it has lost it.
    m_context.set_focus(first.get());
    m_context.set_focus(first.get());
    m_context.set_focus(second.get());
    m_context.set_focus(nullptr);
    EXPECT_EQ(m_log, (Log{"first.focus", "first.focus_lost", "second.focus", "second.focus_lost"}));
    EXPECT_EQ(m_context.focused_control(), nullptr);
}

TEST_F(Routing, CommandsReachHiddenControlsButNotTheirChildren)
{
    auto a = add("a", 0, 0, 10, 10);
    auto a1 = add("a1", 0, 0, 10, 10, a.get());
    auto b = add("b", 0, 0, 10, 10);
    auto b1 = add("b1", 0, 0, 10, 10, b.get());
    auto b2 = add("b2", 0, 0, 10, 10, b.get());
    // A command goes to controls regardless of the point: b, added last, comes first, with its
    // children b2 then b1 ahead of it, and a's subtree follows.
    send(uim_escape);
    // Topmost subtrees first, children before their parent.
    EXPECT_EQ(m_log, (Log{"b2.command 21", "b1.command 21", "b.command 21", "a1.command 21", "a.command 21"}));

    // A hidden or disabled control still hears the command, but its children are skipped.
    b->m_visible = false;
    a->m_enabled = false;
    send(uim_return);
    EXPECT_EQ(m_log, (Log{"b.command 22", "a.command 22"}));
}

TEST_F(Routing, TypesOutsideTheVocabularyReachNobody)
{
    add("child", 0, 0, 100, 100);
    auto field = add("field", 0, 0, 100, 100);
    m_context.set_focus(field.get());
    // None of these values is one of the message types, so nothing reaches either the focused
    // field or the child under (5, 5).
    for (int32_t type : {23, -1, 100, INT32_MIN, INT32_MAX}) {
        send(type, 5, 5);
        EXPECT_TRUE(m_log.empty()) << type;
    }
}

TEST_F(Routing, AHandlerOutlivesAContextDestroyedByItsOwnMessage)
{
    // Its handler destroys, through the owner pointer, the very context that is dispatching to it;
    // the test passes if dispatch returns without touching the freed context.
    class Closer : public RecordingControl
    {
    public:
        using RecordingControl::RecordingControl;
        void on_cursor_message(const UserInterfaceMessage& message, int32_t state) override
        {
            RecordingControl::on_cursor_message(message, state);
            m_owner->reset();
        }
        std::unique_ptr<UserInterfaceContext>* m_owner = nullptr;
    };
    // The log and the cursor system are declared before the context so they outlive it, and closer
    // keeps the control alive after the context is gone.
    Log log;
    FakeCursorSystem cursors;
    auto context = std::make_unique<UserInterfaceContext>(nullptr, cursors);
    context->root()->set_size(100, 100);
    auto closer = std::make_shared<Closer>("closer", context.get(), &log);
    closer->m_owner = &context;
    closer->set_size(10, 10);
    context->root()->add_child(closer);
    context->dispatcher().dispatch(UserInterfaceMessage(uim_left_button_down, 5, 5));
    // The handler ran once and reset the owner.
    EXPECT_EQ(context, nullptr);
    EXPECT_EQ(log.back(), "closer.cursor 0 0 (5,5)");
}
