/*
 * Tests pointer-driven controls and two helpers: DraggingControl's press, move and release cycle
 * with its callbacks and virtual hooks, CircleControl's wrapped angle and turning picture,
 * CursorHolderControl's cursor choice, MoveControlModifier's eased move, and random_index's range.
 * Messages are built directly and passed to on_cursor_message with a cursor state, so no window or
 * input loop takes part. Positions are read from the translation entries of each control's local
 * transform. Only the cursor test builds a UserInterfaceContext, over a FakeCursorSystem that logs
 * the calls made to it; the other tests give controls a null context.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kq/CRandom.h"
#include "kq/base_game/CircleControl.h"
#include "kq/base_game/CursorHolderControl.h"
#include "kq/base_game/DraggingControl.h"
#include "kq/base_game/MoveControlModifier.h"
#include "kq/base_game/RandomIndex.h"
#include "kq/kq/user_interface/UserInterfaceTestSupport.h"
#include "kq/user_interface/CursorManager.h"

using namespace kq::base_game;
using kq::user_interface::BaseControl;
using kq::user_interface::UserInterfaceContext;
using kq::user_interface::UserInterfaceMessage;
using kq::user_interface::testing::FakeCursorSystem;
using kq::user_interface::testing::Log;

namespace {

// A float pi for the expected angles. The tolerances in the checks absorb its rounding.
constexpr float pi = 3.14159265f;

// Builds a cursor message of the given type at a point. In these tests type 0 starts a drag, 6
// moves it and 1 ends it, as the drag expectations show.
UserInterfaceMessage message(int32_t type, int32_t x, int32_t y)
{
    return UserInterfaceMessage(type, x, y);
}

// Logs the std::function callbacks by name into the same vector HookedDragging writes its hook
// names to, so a test can check the order of callback and hook together.
struct DragLog
{
    void attach(DraggingControl& control)
    {
        control.m_on_drag_begin = [this] { events.push_back("begin"); };
        control.m_on_drag_end = [this] { events.push_back("end"); };
        control.m_on_drag_move = [this] { events.push_back("move"); };
    }
    std::vector<std::string> events;
};

// Overrides the three virtual hooks to log on_begin, on_move and on_end. With a DragLog attached,
// each phase logs the callback first and then the hook.
struct HookedDragging : DraggingControl
{
    HookedDragging(UserInterfaceContext* context, std::vector<std::string>* events)
        : DraggingControl("piece", context)
        , m_events(events)
    {
    }
    void on_drag_begin() override { m_events->push_back("on_begin"); }
    void on_drag_end() override { m_events->push_back("on_end"); }
    void on_drag_move() override { m_events->push_back("on_move"); }
    std::vector<std::string>* m_events;
};

// e41 and e42 are the translation entries of the transform (the 100 passed in the fourth row of
// the matrix below sits there), so they give the control's position in its parent.
float position_x(const BaseControl& control)
{
    return control.local_transform().e41;
}

float position_y(const BaseControl& control)
{
    return control.local_transform().e42;
}

} // namespace

TEST(DraggingControl, DragsOnlyFromAPressOverAChild)
{
    DragLog log;
    auto piece = std::make_shared<HookedDragging>(nullptr, &log.events);
    log.attach(*piece);

    // The press must fall on a child (state 2), not on the control itself.
    piece->on_cursor_message(message(0, 5, 5), kq::user_interface::cs_inside);
    // The press fell on the control itself, so no drag began, and this move is ignored with no
    // callback.
    piece->on_cursor_message(message(6, 9, 9), kq::user_interface::cs_inside);
    EXPECT_FALSE(piece->m_is_dragging);
    EXPECT_TRUE(log.events.empty());

    // The same press over a child starts the drag at once, before any move.
    piece->on_cursor_message(message(0, 5, 5), kq::user_interface::cs_inside_covered);
    EXPECT_TRUE(piece->m_is_dragging);
    piece->on_cursor_message(message(6, 8, 9), kq::user_interface::cs_inside_covered);
    piece->on_cursor_message(message(1, 8, 9), kq::user_interface::cs_inside_covered);
    EXPECT_FALSE(piece->m_is_dragging);
    // Each phase runs the std::function callback before the virtual hook.
    EXPECT_EQ(log.events, (std::vector<std::string>{"begin", "on_begin", "move", "on_move", "end", "on_end"}));
}

TEST(DraggingControl, FollowsThePointerInItsParentsCoordinates)
{
    // A parent scaled by 2: a pointer move of 10 screen pixels is 5 parent units.
    auto parent = std::make_shared<BaseControl>("scaled", nullptr);
    // Scale 2 on x and y with a translation of 100 on x. Only the scale bears on how far the piece
    // moves.
    parent->set_transform(BaseControl::Matrix(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 100, 0, 0, 1));
    auto piece = std::make_shared<DraggingControl>("piece", nullptr);
    parent->add_child(piece);
    piece->set_position(10, 20);

    // Message points are in the piece's own coordinates; moving the piece moves its frame too.
    piece->on_cursor_message(message(0, 2, 2), kq::user_interface::cs_inside_covered);
    // The pointer moved 5 units along x in the piece's frame, so the piece moves 5 in its parent:
    // x goes from 10 to 15, and y stays 20.
    piece->on_cursor_message(message(6, 7, 2), kq::user_interface::cs_inside_covered);
    EXPECT_FLOAT_EQ(position_x(*piece), 15.0f);
    EXPECT_FLOAT_EQ(position_y(*piece), 20.0f);
    // The pointer stands still on screen; in the moved frame that point is 5 units back.
    piece->on_cursor_message(message(6, 2, 2), kq::user_interface::cs_inside_covered);
    // The pointer is back on the grab point in the moved frame, so there is no further movement.
    EXPECT_FLOAT_EQ(position_x(*piece), 15.0f);
}

TEST(DraggingControl, SwitchingDragOffEndsTheDragAtTheNextMessage)
{
    DragLog log;
    auto piece = std::make_shared<HookedDragging>(nullptr, &log.events);
    log.attach(*piece);
    piece->on_cursor_message(message(0, 1, 1), kq::user_interface::cs_inside_covered);
    log.events.clear();

    // With dragging off, the next message ends the drag. Only the m_on_drag_end callback runs, not
    // the on_drag_end hook, and the move is not applied, so x stays 0.
    piece->m_is_drag_enabled = false;
    piece->on_cursor_message(message(6, 4, 4), kq::user_interface::cs_inside_covered);
    EXPECT_FALSE(piece->m_is_dragging);
    EXPECT_EQ(log.events, (std::vector<std::string>{"end"}));
    EXPECT_FLOAT_EQ(position_x(*piece), 0.0f);
    // And no button handling while it is off: a press does not count.
    piece->on_cursor_message(message(0, 1, 1), kq::user_interface::cs_inside_covered);
    EXPECT_FALSE(piece->m_is_dragging);
}

TEST(CircleControl, TakesThePicturesPlace)
{
    auto parent = std::make_shared<BaseControl>("parent", nullptr);
    auto picture = std::make_shared<BaseControl>("wheel", nullptr);
    picture->set_position(30, 40);
    picture->set_size(100, 80);
    parent->add_child(picture);

    // Construction takes the picture from its parent and adopts it: the circle gets its name,
    // position and size and lets messages pass through, and the picture sits at 0 inside the
    // circle.
    auto circle = std::make_shared<CircleControl>(picture, 50.0f, 40.0f);
    EXPECT_EQ(circle->m_name, "wheel");
    EXPECT_FLOAT_EQ(position_x(*circle), 30.0f);
    EXPECT_FLOAT_EQ(position_y(*circle), 40.0f);
    EXPECT_FLOAT_EQ(circle->m_width, 100.0f);
    EXPECT_FLOAT_EQ(circle->m_height, 80.0f);
    EXPECT_TRUE(circle->m_pass_through);
    EXPECT_TRUE(parent->children().empty());
    EXPECT_EQ(picture->parent(), circle.get());
    EXPECT_FLOAT_EQ(position_x(*picture), 0.0f);
}

TEST(CircleControl, AnglesWrapIntoMinusPiToPi)
{
    auto circle = std::make_shared<CircleControl>(std::make_shared<BaseControl>("wheel", nullptr), 10.0f, 20.0f);
    const struct
    {
        float given;
        float stored;
    } cases[] = {{4.0f, 4.0f - 2 * pi}, {-3.5f, -3.5f + 2 * pi}, {1.0f, 1.0f}, {10.0f, 10.0f - 4 * pi}};
    for (const auto& c : cases) {
        circle->set_angle(c.given);
        EXPECT_NEAR(circle->m_angle, c.stored, 1e-5f) << c.given;
    }

    // The picture turns about the centre: the centre stays, (20, 20) goes to (10, 30) at a quarter turn.
    circle->set_angle(pi / 2);
    // The picture's transform turns it about the centre (10, 20) given at construction: that point
    // stays fixed, and the point 10 along x from it lands 10 along y, at (10, 30).
    const auto& m = circle->m_child->local_transform();
    const auto centre = m.transform({10.0f, 20.0f, 0.0f, 1.0f});
    EXPECT_NEAR(centre[0], 10.0f, 1e-4f);
    EXPECT_NEAR(centre[1], 20.0f, 1e-4f);
    const auto side = m.transform({20.0f, 20.0f, 0.0f, 1.0f});
    EXPECT_NEAR(side[0], 10.0f, 1e-4f);
    EXPECT_NEAR(side[1], 30.0f, 1e-4f);
}

TEST(CircleControl, AStepTurnsAQuarterPerClickOnThePicture)
{
    auto circle = std::make_shared<CircleControl>(std::make_shared<BaseControl>("wheel", nullptr), 0.0f, 0.0f);
    // With a step set, each press over the picture adds pi/2 and wraps. Pi itself stays in range,
    // then 3pi/2 wraps to -pi/2 and 2pi to 0. No drag begins, and each press counts as one turn.
    circle->m_step = pi / 2;
    int turns = 0;
    circle->m_on_turn = [&] { ++turns; };

    circle->on_cursor_message(message(0, 1, 1), kq::user_interface::cs_inside); // not on the picture
    EXPECT_EQ(turns, 0);
    const float expected[] = {pi / 2, pi, -pi / 2, 0.0f};
    for (float angle : expected) {
        circle->on_cursor_message(message(0, 1, 1), kq::user_interface::cs_inside_covered);
        EXPECT_NEAR(circle->m_angle, angle, 1e-5f);
        EXPECT_GE(circle->m_angle, -pi);
        EXPECT_LE(circle->m_angle, pi);
    }
    EXPECT_EQ(turns, 4);
    EXPECT_FALSE(circle->m_is_dragging);
}

TEST(CircleControl, WithoutAStepThePictureFollowsThePointerRound)
{
    auto circle = std::make_shared<CircleControl>(std::make_shared<BaseControl>("wheel", nullptr), 50.0f, 50.0f);
    int turns = 0;
    circle->m_on_turn = [&] { ++turns; };

    // From straight below the centre to straight right of it: atan2(x, y) goes from 0 to pi/2.
    circle->on_cursor_message(message(0, 50, 90), kq::user_interface::cs_inside_covered);
    EXPECT_TRUE(circle->m_is_dragging);
    circle->on_cursor_message(message(6, 90, 50), kq::user_interface::cs_inside_covered);
    // The stored angle goes the opposite way to the pointer's atan2 angle, -pi/2 against +pi/2.
    // m_on_turn waits for the release, so the move alone counts no turn.
    EXPECT_NEAR(circle->m_angle, -pi / 2, 1e-5f);
    EXPECT_EQ(turns, 0);
    circle->on_cursor_message(message(1, 90, 50), kq::user_interface::cs_inside_covered);
    EXPECT_EQ(turns, 1);
    EXPECT_FALSE(circle->m_is_dragging);
}

TEST(CursorHolderControl, SelectsItsCursorOnMovesInItsState)
{
    FakeCursorSystem system;
    UserInterfaceContext context(nullptr, system);
    // The holder lets messages pass through and acts only on moves in cs_inside. The press, and
    // the moves in other states, make no cursor call.
    auto holder = std::make_shared<CursorHolderControl>(&context, "default_cursor_holder");
    EXPECT_TRUE(holder->m_pass_through);
    holder->m_cursor_name = "wait.ani";

    holder->on_cursor_message(message(0, 1, 1), kq::user_interface::cs_inside);
    holder->on_cursor_message(message(6, 1, 1), kq::user_interface::cs_outside);
    holder->on_cursor_message(message(6, 1, 1), kq::user_interface::cs_inside_covered);
    EXPECT_TRUE(system.m_calls.empty());

    // A system cursor: the pointer is shown or hidden as asked.
    holder->on_cursor_message(message(6, 1, 1), kq::user_interface::cs_inside);
    // For wait.ani the fake logs a set of wait, then two show calls. With m_show_cursor off, the
    // second call becomes hide.
    EXPECT_EQ(system.m_calls, (Log{"set wait", "show", "show"}));
    system.m_calls.clear();
    holder->m_show_cursor = false;
    holder->on_cursor_message(message(6, 1, 1), kq::user_interface::cs_inside);
    EXPECT_EQ(system.m_calls, (Log{"set wait", "show", "hide"}));

    // An animated cursor control stands in for the pointer, which stays hidden.
    auto animated = std::make_shared<BaseControl>("hand", &context);
    // Once a control is registered under the cursor name, the holder shows or hides that control
    // according to m_show_cursor, and the system pointer gets two hides either way.
    context.cursor_manager()->register_cursor_control("hand", animated);
    holder->m_cursor_name = "hand";
    for (bool show : {false, true}) {
        system.m_calls.clear();
        holder->m_show_cursor = show;
        holder->on_cursor_message(message(6, 1, 1), kq::user_interface::cs_inside);
        EXPECT_EQ(system.m_calls, (Log{"hide", "hide"}));
        EXPECT_EQ(animated->m_visible, show);
    }
}

TEST(MoveControlModifier, EasesToTheTargetAndEndsExactlyOnIt)
{
    auto control = std::make_shared<BaseControl>("item", nullptr);
    control->set_position(0, 10);
    int finished = 0;
    float x_at_finish = -1;
    // Duration 1 and target (100, 10). The control covers 0.5 - 0.5 cos(pi t) of the distance, so
    // at t = 0.5 it has covered half, and x is 50.
    MoveControlModifier move(control.get(), {100.0f, 10.0f},
                             [&] {
                                 ++finished;
                                 x_at_finish = position_x(*control);
                             },
                             1.0f);

    move.update(0.5f);
    EXPECT_FLOAT_EQ(position_x(*control), 50.0f);
    EXPECT_FLOAT_EQ(position_y(*control), 10.0f);
    EXPECT_TRUE(move.m_is_active);
    move.update(0.25f);
    EXPECT_FLOAT_EQ(position_x(*control), 85.0f); // 100 * (0.5 - 0.5 cos(0.75 pi)), truncated
    // A step past the end lands on the target, after the completion ran.
    move.update(3.0f);
    EXPECT_FLOAT_EQ(position_x(*control), 100.0f);
    EXPECT_EQ(finished, 1);
    // The completion saw the last eased x, 85, so it ran before the snap to 100.
    EXPECT_FLOAT_EQ(x_at_finish, 85.0f);
    EXPECT_FALSE(move.m_is_active);
    // Once inactive, further updates neither move the control nor call the completion again.
    move.update(1.0f);
    EXPECT_EQ(finished, 1);
}

TEST(MoveControlModifier, NoDurationPutsTheControlOnItsTargetAtOnce)
{
    auto control = std::make_shared<BaseControl>("item", nullptr);
    control->set_position(40, 40);
    int finished = 0;
    // Zero duration: the first update, even one of 0 seconds, finishes at once. The NaN check
    // requires that no elapsed-over-duration fraction with both terms 0 reaches the position.
    MoveControlModifier move(control.get(), {40.0f, 40.0f}, [&] { ++finished; }, 0.0f);
    move.update(0.0f);
    EXPECT_FLOAT_EQ(position_x(*control), 40.0f);
    EXPECT_FLOAT_EQ(position_y(*control), 40.0f);
    EXPECT_FALSE(std::isnan(position_x(*control)));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(move.m_is_active);
    move.update(0.1f);
    EXPECT_EQ(finished, 1);

    // A null completion is allowed, and the control still jumps straight to a target away from its
    // position.
    MoveControlModifier apart(control.get(), {7.0f, 9.0f}, nullptr, 0.0f);
    apart.update(0.016f);
    EXPECT_FLOAT_EQ(position_x(*control), 7.0f);
    EXPECT_FLOAT_EQ(position_y(*control), 9.0f);
}

TEST(RandomIndex, PicksEveryIndexBelowN)
{
    kq::csrand(1);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        // Both 1 and 0 give 0: there is no index to pick other than 0.
        EXPECT_EQ(random_index(1), 0);
        EXPECT_EQ(random_index(0), 0);
        const int pick = random_index(3);
        ASSERT_GE(pick, 0);
        ASSERT_LT(pick, 3);
        seen.insert(pick);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));

    // The formula on the thread's generator: (crand() % 10000 / 10000) * n.
    kq::csrand(42);
    // Reseeding replays the same draw, so r is the very value random_index takes. The index is
    // that value over 10000, times 7, truncated.
    const int r = kq::crand() % 10000;
    kq::csrand(42);
    EXPECT_EQ(random_index(7), static_cast<int>(static_cast<float>(r) / 10000.0f * 7.0f));
}
