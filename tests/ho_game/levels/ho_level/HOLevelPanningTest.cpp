/*
 * Exercises panning of the hidden-object level: the panning control laid over the view above the
 * scene, the clamping that keeps the scene plane covering the view during a drag, the timed glide
 * of scroll_to and the press that stops it, and a drag that leaves the view. The plane's position
 * is read as the scene's local translation (e41, e42). The last test drives HOLevelPanningControl
 * alone, feeding it cursor messages and recording which of its press, drag and release callbacks
 * fire and with what points.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HOLevelSupport.h"
#include "ho_game/levels/HOLevelPanningControl.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/base_game/MoveControlModifier.h"
#include "kq/user_interface/UserInterfaceMessage.h"

using kq::test_support::HOLevelGame;
using kq::test_support::ProbeHOLevel;
using kq::ho_game::HOLevelPanningControl;
using kq::user_interface::UserInterfaceMessage;
using Point = kq::ho_game::BaseHOLevelScreen::Point;

namespace {

// The scene plane's x offset, read from the translation row of its local transform.
float plane_x(const ProbeHOLevel& level)
{
    return level.m_scene->local_transform().e41;
}

float plane_y(const ProbeHOLevel& level)
{
    return level.m_scene->local_transform().e42;
}

} // namespace

TEST(HOLevelPanning, TheControlLiesOverTheViewAboveTheSceneAndShowsTheScrollMark)
{
    HOLevelGame game;
    ASSERT_TRUE(game.start());
    const auto level = game.make_level();
    // Before build the scroll mark is hidden; build sizes the view and shows it.
    EXPECT_FALSE(level->m_scrollable->m_visible);
    level->build({{"cup", 300, 200}}, 1600, 600);
    const auto& control = *level->m_panning_control;
    EXPECT_EQ(control.m_name, "panning control");
    EXPECT_TRUE(control.m_pass_through);
    // The control is the level's last child, so it lies above the scene.
    EXPECT_EQ(level->children().back(), level->m_panning_control);
    // The view's rectangle: x 195, y 84, 813 wide and, for this 600-tall scene, 600 high.
    EXPECT_EQ(control.local_transform().e41, 195.0f);
    EXPECT_EQ(control.local_transform().e42, 84.0f);
    EXPECT_EQ(control.m_width, 813.0f);
    EXPECT_EQ(control.m_height, 600.0f);
    EXPECT_TRUE(level->m_scrollable->m_visible);
    EXPECT_EQ(level->m_scene_plane, level->m_scene);
    ASSERT_NE(level->m_sound_sources, nullptr);
}

TEST(HOLevelPanning, ADragKeepsThePlaneOverTheWholeView)
{
    HOLevelGame game;
    ASSERT_TRUE(game.start());
    const auto level = game.make_level();
    // The view: x 195, width 813, y 0, height 768.
    level->build({{"cup", 300, 200}}, 1600, 1000);
    // The plane's x stays within [195 + 813 - width, 195] and y within [768 - height, 0]: for 1600
    // wide that is [-592, 195], for 1000 tall [-232, 0]. A 600-wide plane gives a lower bound 408
    // above the upper 195, so it lands on 408 dragged left and on 195 dragged right.
    const struct {
        const char* what;
        float width;
        float height;
        Point start;
        Point drag;
        Point expected;
    } cases[] = {
        {"wider, within", 1600, 768, {195, 0}, {-100, 0}, {95, 0}},
        {"wider, past the right edge", 1600, 768, {-500, 0}, {-200, 0}, {-592, 0}},
        {"wider, at the right edge", 1600, 768, {-592, 0}, {-1, 0}, {-592, 0}},
        {"wider, past the left edge", 1600, 768, {100, 0}, {150, 0}, {195, 0}},
        {"narrower: pinned to the right", 600, 768, {195, 0}, {-50, 0}, {408, 0}},
        // Dragged right it is held at the view's left edge instead.
        {"narrower, dragged right", 600, 768, {408, 0}, {300, 0}, {195, 0}},
        {"taller, within", 1600, 1000, {195, 0}, {0, -100}, {195, -100}},
        {"taller, past the bottom", 1600, 1000, {195, -100}, {0, -300}, {195, -232}},
        {"taller, past the top", 1600, 1000, {195, -100}, {0, 300}, {195, 0}},
        {"both ways", 1600, 1000, {0, -50}, {-1000, 500}, {-592, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case resizes the plane and sets its start before the single drag.
        level->m_scene->set_size(c.width, c.height);
        level->m_scene->set_position(c.start.x, c.start.y);
        level->pan_by({0, 0}, c.drag);
        EXPECT_EQ(plane_x(*level), c.expected.x);
        EXPECT_EQ(plane_y(*level), c.expected.y);
    }
}

TEST(HOLevelPanning, AScrollGlidesFourAndAHalfMillisecondsAPixelUntilAPressStopsIt)
{
    HOLevelGame game;
    ASSERT_TRUE(game.start());
    const auto level = game.make_level();
    level->build({{"cup", 300, 200}}, 1600, 768);
    game.push(level);
    ASSERT_EQ(plane_x(*level), 195.0f);

    // The point 400 pixels right of the view's centre comes to the centre.
    level->scroll_to({406.5f + 400.0f, 384.0f});
    // The glide takes 4.5 ms for each of the 400 pixels, 1.8 seconds, moving the plane from 195 to
    // -205.
    ASSERT_NE(level->m_scroll_modifier, nullptr);
    EXPECT_FLOAT_EQ(level->m_scroll_modifier->m_duration, 1.8f);
    // Halfway through, the plane is within 8 pixels of the midway point -5.
    game.m_game.run_for(0.9);
    EXPECT_NEAR(plane_x(*level), -5.0f, 8.0f);
    game.m_game.run_for(0.8);
    EXPECT_GT(plane_x(*level), -205.0f);
    // The glide ends exactly on its target and drops its modifier.
    game.m_game.run_for(0.2);
    EXPECT_EQ(plane_x(*level), -205.0f);
    EXPECT_EQ(plane_y(*level), 0.0f);
    EXPECT_EQ(level->m_scroll_modifier, nullptr);

    // Already there, or clamped to where it is: no move.
    level->scroll_to({406.5f + 400.0f, 384.0f});
    EXPECT_EQ(level->m_scroll_modifier, nullptr);
    // At -592 the plane already sits at its right edge, so a scroll to the far corner clamps to
    // where it is.
    level->m_scene->set_position(-592.0f, 0.0f);
    level->scroll_to({1600.0f, 768.0f});
    EXPECT_EQ(level->m_scroll_modifier, nullptr);

    // Scrolling to the plane's origin starts a glide; a press half a second in stops it between
    // the two edges, and the plane stays there after the release.
    level->scroll_to({0.0f, 0.0f});
    game.m_game.run_for(0.5);
    game.press_at(600, 300);
    EXPECT_EQ(level->m_scroll_modifier, nullptr);
    const float stopped = plane_x(*level);
    EXPECT_GT(stopped, -592.0f);
    EXPECT_LT(stopped, 195.0f);
    game.release();
    game.m_game.run_for(1.0);
    EXPECT_EQ(plane_x(*level), stopped);
}

TEST(HOLevelPanning, AReleaseOutsideTheViewEndsTheDragThatBeganInside)
{
    HOLevelGame game;
    ASSERT_TRUE(game.start());
    const auto level = game.make_level();
    // The view: y 84 to 684.
    level->build({{"cup", 300, 200}}, 1600, 600);
    game.push(level);
    const auto& control = *level->m_panning_control;

    // The press at (600, 300) is inside the view and starts a drag; moving 100 left takes the
    // plane from 195 to 95.
    game.press_at(600, 300);
    EXPECT_TRUE(control.m_dragging);
    game.move_to(500, 300);
    EXPECT_EQ(plane_x(*level), 95.0f);
    // Below the view: the drag goes on.
    game.move_to(100 + 200, 720);
    EXPECT_EQ(plane_x(*level), -105.0f);
    game.release();
    EXPECT_FALSE(control.m_dragging);
    // A drag that became one finds nothing and is no wrong click.
    game.m_game.step();
    EXPECT_EQ(level->m_wrong_clicks, 0);
    // With the button up, moving back does not pan.
    game.move_to(600, 300);
    EXPECT_EQ(plane_x(*level), -105.0f);

    // A press outside the view starts no drag.
    game.press_at(300, 720);
    EXPECT_FALSE(control.m_dragging);
    game.move_to(600, 720);
    game.release();
    EXPECT_EQ(plane_x(*level), -105.0f);
}

TEST(HOLevelPanningControl, TurnsAPressItsMovesAndTheReleaseIntoCallbacks)
{
    HOLevelPanningControl control("panning control", nullptr);
    // Sized 100 by 100, with each callback recording its point, and for a drag its displacement,
    // as text.
    control.set_size(100, 100);
    std::vector<std::string> calls;
    const auto text = [](const HOLevelPanningControl::Point& p) {
        return std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
    };
    control.m_press = [&](const auto& p) { calls.push_back("press " + text(p)); };
    control.m_release = [&](const auto& p) { calls.push_back("release " + text(p)); };
    control.m_drag = [&](const auto& p, const auto& d) { calls.push_back("drag " + text(p) + " by " + text(d)); };
    using kq::user_interface::cs_inside;
    using kq::user_interface::cs_outside;

    // Moves before a press drag nothing; a displacement message drags by twice its values.
    control.route_cursor_message(UserInterfaceMessage(kq::user_interface::uim_cursor_move, 10, 10), cs_inside);
    control.route_cursor_message(UserInterfaceMessage(kq::user_interface::uim_cursor_displacement, 20, 20, 3, -4),
                                 cs_inside);
    // The press point becomes the origin of later drags: the move to (40, 45) drags by (-10, -5),
    // the next move by (100, 0).
    control.route_cursor_message(UserInterfaceMessage(kq::user_interface::uim_left_button_down, 50, 50), cs_inside);
    control.route_cursor_message(UserInterfaceMessage(kq::user_interface::uim_cursor_move, 40, 45), cs_inside);
    // Outside the control the drag goes on, and the release ends it there.
    control.route_cursor_message(UserInterfaceMessage(kq::user_interface::uim_cursor_move, 140, 45), cs_outside);
    control.route_cursor_message(UserInterfaceMessage(kq::user_interface::uim_left_button_up, 140, 45), cs_outside);
    control.route_cursor_message(UserInterfaceMessage(kq::user_interface::uim_cursor_move, 150, 45), cs_outside);
    // After the release the move to 150 drags nothing, so the list ends with the release.
    EXPECT_EQ(calls, (std::vector<std::string>{"drag 20,20 by 6,-8", "press 50,50", "drag 40,45 by -10,-5",
                                               "drag 140,45 by 100,0", "release 140,45"}));
    EXPECT_FALSE(control.m_dragging);
}
