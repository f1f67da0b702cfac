/*
 * Tests RecordingScreensManager's stack of screens across push, pop and replace. Each change is
 * either unanimated (sat_none) or animated (sat_fade, sat_slide) and, when animated, is completed
 * by the matching *_finished call. Stack builds three recording screens and a manager that starts
 * on "a". It reads back child order, the draw order with the last child on top, and stack order,
 * with the top entry first. The tests follow those orders, the active and enabled flags and the
 * logged notifications through each phase. They also cover changes made during a change, repeated
 * completions, the frame limiter reset, deferred actions, screens outliving the manager and a
 * screen that stays on top.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ScreenTestSupport.h"
#include "kq/Exception.h"
#include "kq/base_game/CallbackAction.h"
#include "kq/system_tools/FrameLimiter.h"

using namespace kq::base_game;
using namespace kq::base_game::testing;
using kq::user_interface::testing::Log;

namespace {

// Three screens and a manager whose first screen is "a".
struct Stack
{
    // Members initialise in declaration order, so the screens exist before the manager, which
    // takes m_a as its first screen.
    Stack()
        : m_a(m_ui.screen("a"))
        , m_b(m_ui.screen("b"))
        , m_c(m_ui.screen("c"))
        , m_manager(std::make_shared<RecordingScreensManager>(&m_ui.m_context, m_a, &m_ui.m_log))
    {
    }

    // Child order is draw order: the last name is drawn last and hit first.
    std::vector<std::string> child_names() const
    {
        std::vector<std::string> names;
        for (const auto& child : m_manager->children()) {
            names.push_back(child->m_name);
        }
        return names;
    }

    // Stack order, top entry first.
    std::vector<std::string> stack_names() const
    {
        std::vector<std::string> names;
        for (const ScreenEntry& entry : m_manager->screens()) {
            names.push_back(entry.screen->m_name);
        }
        return names;
    }

    Log& log() { return m_ui.m_log; }

    ScreenContext m_ui;
    std::shared_ptr<RecordingScreen> m_a;
    std::shared_ptr<RecordingScreen> m_b;
    std::shared_ptr<RecordingScreen> m_c;
    std::shared_ptr<RecordingScreensManager> m_manager;
};

// Tests on this fixture use Stack's members directly; the order test builds its own Stacks
// instead.
class ScreensManager : public ::testing::Test, public Stack
{
};

// A screen counts as on only when it is both active and enabled.
bool on(const BaseScreenControl& screen)
{
    return screen.m_is_active && screen.m_enabled;
}

} // namespace

TEST(ScreensManagerOrder, NotificationOrderOfEveryChange)
{
    struct OrderCase
    {
        const char* what;
        std::function<void(Stack&)> change;
        Log expected;
    };
    const OrderCase cases[] = {
        {"constructor", [](Stack&) {}, {"a.attach", "a.show_begin", "a.show_end"}},
        {"push without transition",
         [](Stack& t) { t.m_manager->push_screen(t.m_b, sat_none, false); },
         {"b.attach", "b.show_begin", "b.show_end"}},
        {"push with slide",
         [](Stack& t) {
             t.m_manager->push_screen(t.m_b, sat_slide, false);
             // "--" separates what starting the change logs from what its completion logs.
             t.log().push_back("--");
             t.m_manager->push_finished();
         },
         {"manager.start_push 1", "a.hide_begin", "b.attach", "b.show_begin", "--", "manager.push_finished",
          "a.hide_end", "b.show_end"}},
        {"pop",
         [](Stack& t) {
             // The pop case first completes a fade push and clears the log, so only the pop is
             // compared.
             t.m_manager->push_screen(t.m_b, sat_fade, false);
             t.m_manager->push_finished();
             t.log().clear();
             t.m_manager->pop_screen();
             t.log().push_back("--");
             t.m_manager->pop_finished();
         },
         {"manager.start_pop 2", "b.hide_begin", "b.detach", "a.show_begin", "--", "manager.pop_finished",
          "b.hide_end", "a.show_end"}},
        {"replace",
         [](Stack& t) {
             t.m_manager->replace_screen(t.m_b, sat_slide, false);
             t.log().push_back("--");
             t.m_manager->replace_finished();
         },
         {"manager.start_replace 1", "a.hide_begin", "b.attach", "b.show_begin", "--", "manager.replace_finished",
          "a.hide_end", "b.show_end"}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.what);
        Stack t;
        // Only the constructor case keeps the log, since its notifications happen while the Stack
        // is built.
        if (std::string(c.what) != "constructor") {
            t.log().clear();
        }
        c.change(t);
        EXPECT_EQ(t.log(), c.expected);
    }
}

TEST_F(ScreensManager, FirstAndUnanimatedScreensAreAttachedActiveAndEnabled)
{
    EXPECT_TRUE(on(*m_a));
    EXPECT_EQ(m_a->m_manager, m_manager.get());
    EXPECT_EQ(m_a->m_attached_to, m_manager.get());

    // Without a transition the covered screen stays on alongside the new top.
    m_manager->push_screen(m_b, sat_none, false);
    EXPECT_TRUE(on(*m_a));
    EXPECT_TRUE(on(*m_b));
    EXPECT_FALSE(m_manager->is_changing());
    EXPECT_EQ(stack_names(), (std::vector<std::string>{"b", "a"}));
    // The new top is the last child: drawn last, hit first.
    EXPECT_EQ(child_names(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(m_manager->incoming(), m_b);
    EXPECT_FALSE(m_manager->outgoing());
}

TEST_F(ScreensManager, BothScreensAreOffDuringATransition)
{
    // During an animated push both screens are off until the completion.
    m_manager->push_screen(m_b, sat_slide, false);
    EXPECT_FALSE(m_a->m_is_active);
    EXPECT_FALSE(m_a->m_enabled);
    EXPECT_FALSE(m_b->m_is_active);
    EXPECT_FALSE(m_b->m_enabled);
    EXPECT_TRUE(m_manager->is_changing());

    // The completion switches on only the new top; the covered screen stays off.
    m_manager->push_finished();
    EXPECT_TRUE(on(*m_b));
    EXPECT_FALSE(m_a->m_is_active);
    EXPECT_FALSE(m_a->m_enabled);
    EXPECT_EQ(child_names(), (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(m_manager->outgoing());
    EXPECT_FALSE(m_manager->incoming());

    // The pop switches b off again at once, and a stays off until pop_finished.
    m_manager->pop_screen();
    EXPECT_FALSE(m_a->m_is_active);
    EXPECT_FALSE(m_b->m_is_active);
    EXPECT_FALSE(m_b->m_enabled);
    m_manager->pop_finished();
    EXPECT_TRUE(on(*m_a));
}

TEST_F(ScreensManager, SwitchingOffReleasesHoveredAndPressedControls)
{
    auto button = kq::user_interface::testing::make_control("button", &m_ui.m_context, &log(), 10, 10);
    m_a->add_child(button);
    m_a->m_width = 100;
    m_a->m_height = 100;
    // Press inside the button through the tree.
    m_manager->route_cursor_message(kq::user_interface::UserInterfaceMessage(kq::user_interface::uim_cursor_move, 5, 5),
                                    kq::user_interface::cs_inside);
    m_manager->route_cursor_message(
        kq::user_interface::UserInterfaceMessage(kq::user_interface::uim_left_button_down, 5, 5),
        kq::user_interface::cs_inside);
    ASSERT_TRUE(button->hovered());
    ASSERT_TRUE(button->pressed());
    log().clear();

    // Switching a off for the transition sends leave, then release, to the button before a's
    // hide_begin.
    m_manager->push_screen(m_b, sat_fade, false);
    EXPECT_FALSE(button->hovered());
    EXPECT_FALSE(button->pressed());
    const Log expected = {"manager.start_push 2", "button.leave", "button.release", "a.hide_begin",
                          "b.attach",             "b.show_begin"};
    EXPECT_EQ(log(), expected);
}

TEST_F(ScreensManager, PoppedScreenStaysAChildUntilPopFinished)
{
    m_manager->push_screen(m_b, sat_fade, false);
    m_manager->push_finished();

    // The pop unlinks b and drops it from the stack at once, but b stays a child until
    // pop_finished.
    m_manager->pop_screen();
    EXPECT_EQ(m_b->m_manager, nullptr);
    EXPECT_EQ(stack_names(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(child_names(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(m_b->parent(), m_manager.get());

    m_manager->pop_finished();
    EXPECT_EQ(child_names(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(m_b->parent(), nullptr);
}

TEST_F(ScreensManager, PopReplaysTheTypeItsScreenWasPushedWith)
{
    m_manager->push_screen(m_b, sat_fade, false);
    m_manager->push_finished();
    m_manager->push_screen(m_c, sat_slide, false);
    m_manager->push_finished();
    log().clear();

    // c was pushed with a slide, so its pop logs 1, as the slide push does in the order test; b's
    // fade pop logs 2.
    m_manager->pop_screen();
    m_manager->pop_finished();
    m_manager->pop_screen();
    m_manager->pop_finished();
    EXPECT_EQ(log()[0], "manager.start_pop 1");
    EXPECT_NE(std::find(log().begin(), log().end(), "manager.start_pop 2"), log().end());
}

TEST_F(ScreensManager, BringingTheOldScreenToFrontDrawsItAboveDuringTheChange)
{
    // Bringing the old screen to front puts a after b among the children, and it stays there after
    // the completion.
    m_manager->push_screen(m_b, sat_slide, true);
    EXPECT_EQ(child_names(), (std::vector<std::string>{"b", "a"}));
    m_manager->push_finished();
    EXPECT_EQ(child_names(), (std::vector<std::string>{"b", "a"}));

    // b, the old screen, is placed last above c during the change, then leaves the children when
    // replace_finished runs; c takes b's stack place.
    m_manager->replace_screen(m_c, sat_slide, true);
    EXPECT_EQ(child_names(), (std::vector<std::string>{"a", "c", "b"}));
    m_manager->replace_finished();
    EXPECT_EQ(child_names(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(stack_names(), (std::vector<std::string>{"c", "a"}));
    // The replaced screen was neither detached nor unlinked.
    EXPECT_EQ(m_b->m_manager, m_manager.get());
}

TEST_F(ScreensManager, PoppingTheLastScreenThrows)
{
    // The throw leaves the stack, a's flags and the changing state as they were.
    EXPECT_THROW(m_manager->pop_screen(), kq::Exception);
    EXPECT_EQ(stack_names(), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(on(*m_a));
    EXPECT_FALSE(m_manager->is_changing());
}

TEST_F(ScreensManager, AChangeDuringAChangeFinishesThePendingOneFirst)
{
    // The level-complete dialog pushed while the pause screen fades in.
    m_manager->push_screen(m_b, sat_fade, false);
    log().clear();
    // Pushing while b's fade is pending first completes b's push, then starts c's.
    m_manager->push_screen(m_c, sat_fade, false);
    const Log expected = {"manager.push_finished", "a.hide_end",   "b.show_end", "manager.start_push 2",
                          "b.hide_begin",          "c.attach",     "c.show_begin"};
    EXPECT_EQ(log(), expected);
    m_manager->push_finished();
    EXPECT_TRUE(on(*m_c));
    EXPECT_FALSE(m_b->m_is_active);
    EXPECT_EQ(m_manager->outgoing(), nullptr);

    // A push with fade during a pop with fade: the popped screen leaves first.
    m_manager->pop_screen();
    m_manager->push_screen(m_c, sat_fade, false);
    EXPECT_EQ(child_names(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(stack_names(), (std::vector<std::string>{"c", "b", "a"}));
    m_manager->push_finished();
    EXPECT_TRUE(on(*m_c));
    EXPECT_FALSE(m_b->m_is_active);
    EXPECT_EQ(m_c->m_manager, m_manager.get());
}

TEST_F(ScreensManager, UnanimatedPushDuringAFadeLeavesTheStackConsistent)
{
    m_manager->push_screen(m_b, sat_fade, false);
    // The pending fade completes first, so b is on and a off; c then goes over b with no
    // transition, leaving b on.
    m_manager->push_screen(m_c, sat_none, false);
    EXPECT_FALSE(m_manager->is_changing());
    EXPECT_TRUE(on(*m_c));
    // b finished coming in before c went over it without a transition.
    EXPECT_TRUE(on(*m_b));
    EXPECT_FALSE(m_a->m_is_active);
    EXPECT_EQ(stack_names(), (std::vector<std::string>{"c", "b", "a"}));

    // Nothing is under way now: the late completion does nothing.
    log().clear();
    // Nothing is pending, so the late completion logs nothing and changes nothing.
    m_manager->push_finished();
    EXPECT_TRUE(log().empty());
    EXPECT_TRUE(on(*m_c));
}

TEST_F(ScreensManager, ACompletionCalledTwiceActsOnce)
{
    m_manager->push_screen(m_b, sat_fade, false);
    m_manager->push_finished();
    m_manager->pop_screen();
    m_manager->pop_finished();
    log().clear();

    // Each repeated or mismatched completion is a no-op.
    m_manager->pop_finished();
    m_manager->push_finished();
    m_manager->replace_finished();
    EXPECT_TRUE(log().empty());
    EXPECT_EQ(child_names(), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(on(*m_a));
}

TEST_F(ScreensManager, EveryChangeResetsTheFrameLimiter)
{
    auto& limiter = kq::system_tools::FrameLimiter::instance();
    const auto d = m_ui.screen("d");
    // The changes run in sequence on one manager: the pop completes c's pending fade and pops c,
    // and the replace swaps d for b.
    const std::function<void()> changes[] = {
        [&] { m_manager->push_screen(m_b, sat_none, false); },
        [&] { m_manager->push_screen(m_c, sat_fade, false); },
        [&] { m_manager->pop_screen(); },
        [&] { m_manager->replace_screen(d, sat_slide, false); },
    };
    for (const auto& change : changes) {
        limiter.wait(0.0f);
        change();
        // Without the reset this would wait out the period.
        EXPECT_EQ(limiter.wait(0.05f), 0.0f);
    }
}

TEST_F(ScreensManager, DeferredActionOfTheCoveredScreenRunsAfterThePopCompletes)
{
    int runs = 0;
    // The deferred action joins a's queue only when a is activated, which happens at pop_finished,
    // not at pop_screen.
    m_a->add_deferred_action(std::make_shared<CallbackAction>([&] { ++runs; }), 0.0f);
    m_manager->push_screen(m_b, sat_fade, false);
    m_manager->push_finished();
    m_manager->pop_screen();
    // a is still off during the pop's transition, so the action has not joined yet.
    m_manager->update_tree(0.1f);
    EXPECT_EQ(runs, 0);
    m_manager->pop_finished();
    m_manager->update_tree(0.0f);
    EXPECT_EQ(runs, 1);
}

TEST_F(ScreensManager, ScreensOutlivingTheManagerLoseTheirLink)
{
    m_manager->push_screen(m_b, sat_none, false);
    // The fade replace is still pending, so b is outgoing and c incoming when the manager is
    // destroyed; all three must lose the link.
    m_manager->replace_screen(m_c, sat_fade, false);
    m_manager.reset();
    EXPECT_EQ(m_a->m_manager, nullptr);
    EXPECT_EQ(m_b->m_manager, nullptr);
    EXPECT_EQ(m_c->m_manager, nullptr);
}

// A notice that must be answered keeps its place: a replace or a push that
// comes due while it is up (or fading in) is made at once beneath it, and
// its screen waits there, switched off, until the notice is popped.
TEST_F(ScreensManager, ChangesUnderAScreenThatStaysOnTopAreMadeBeneathIt)
{
    m_manager->push_screen(m_b, sat_slide, false);
    m_manager->push_finished();
    const auto notice = m_ui.screen("notice");
    notice->m_stays_on_top = true;
    // The notice's fade push is left pending for the replace below.
    m_manager->push_screen(notice, sat_fade, false);
    log().clear();

    auto& limiter = kq::system_tools::FrameLimiter::instance();
    limiter.wait(0.0f);
    // The pending push completes first; c then replaces b beneath the notice at once, with no
    // transition, and the limiter is still reset.
    m_manager->replace_screen(m_c, sat_slide, true);
    EXPECT_EQ(limiter.wait(0.05f), 0.0f);
    EXPECT_EQ(log(), (Log{"manager.push_finished", "b.hide_end", "notice.show_end", "c.attach"}));
    EXPECT_FALSE(m_manager->is_changing());
    EXPECT_EQ(stack_names(), (std::vector<std::string>{"notice", "c", "a"}));
    EXPECT_EQ(child_names(), (std::vector<std::string>{"a", "c", "notice"}));
    // b leaves the children as well as the stack.
    EXPECT_EQ(m_b->parent(), nullptr);
    EXPECT_EQ(m_c->m_manager, m_manager.get());
    EXPECT_FALSE(m_c->m_is_active);
    EXPECT_FALSE(m_c->m_enabled);
    EXPECT_TRUE(on(*notice));

    const auto d = m_ui.screen("d");
    log().clear();
    // Only d's attach is logged; d is placed beneath the notice, switched off.
    m_manager->push_screen(d, sat_fade, false);
    EXPECT_EQ(log(), Log{"d.attach"});
    EXPECT_FALSE(m_manager->is_changing());
    EXPECT_EQ(stack_names(), (std::vector<std::string>{"notice", "d", "c", "a"}));
    EXPECT_EQ(child_names(), (std::vector<std::string>{"a", "c", "d", "notice"}));
    EXPECT_FALSE(d->m_enabled);
    EXPECT_TRUE(on(*notice));

    // Answered, the notice goes as any dialog; what came beneath shows.
    log().clear();
    // With the notice popped, the pop runs as a normal animated one and d, the screen beneath,
    // shows.
    m_manager->pop_screen();
    m_manager->pop_finished();
    EXPECT_EQ(log(), (Log{"manager.start_pop 2", "notice.hide_begin", "notice.detach", "d.show_begin",
                          "manager.pop_finished", "notice.hide_end", "d.show_end"}));
    EXPECT_TRUE(on(*d));
    EXPECT_EQ(stack_names(), (std::vector<std::string>{"d", "c", "a"}));
    EXPECT_EQ(child_names(), (std::vector<std::string>{"a", "c", "d"}));
}
