#include <gtest/gtest.h>

#include "FakeWindow.h"
#include "GeneratedUserInterfaceData.h"
#include "UserInterfaceTestSupport.h"
#include "kq/Exception.h"
#include "kq/user_interface/WindowBorderControl.h"
#include "kq/user_interface/SimpleImageSetRenderable.h"
#include "kq/user_interface/WindowHeaderControl.h"

using namespace kq::user_interface;
using namespace kq::user_interface::testing;

namespace {

// A window of 400 x 300 at (200, 100) on the screen. The pointer the
// listener keeps is in screen pixels, messages are in client pixels.
class FrameDrag : public GeneratedUserInterfaceData
{
protected:
    void SetUp() override
    {
        m_context.root()->set_size(400, 300);
        m_window.set_position(200, 100);
        m_window.set_size(400, 300);
    }

    std::shared_ptr<WindowBorderControl> add_border(int part, bool resize = true)
    {
        auto border = std::make_shared<WindowBorderControl>(&m_context, part, &m_window);
        border->set_size(400, 300);
        border->m_resize_enabled = resize;
        m_context.root()->add_child(border);
        return border;
    }

    // Left button down at a client point, with the pointer over it.
    void press(int x, int y)
    {
        point_at(float(m_window.m_x + x), float(m_window.m_y + y));
        m_context.dispatcher().dispatch(UserInterfaceMessage(uim_left_button_down, x, y));
    }

    // A move of the pointer to a screen point; the message is in the client
    // pixels of the window as it was when the move arrived.
    void move_to(float screen_x, float screen_y)
    {
        point_at(screen_x, screen_y);
        m_context.dispatcher().dispatch(
            UserInterfaceMessage(uim_cursor_move, int32_t(screen_x) - m_window.m_x, int32_t(screen_y) - m_window.m_y));
    }

    void point_at(float x, float y)
    {
        m_context.m_pointer_x = x;
        m_context.m_pointer_y = y;
    }

    void release()
    {
        m_context.dispatcher().dispatch(UserInterfaceMessage(uim_left_button_up, 0, 0));
    }

    FakeCursorSystem m_cursors;
    UserInterfaceContext m_context{m_render_context, m_cursors};
    FakeWindow m_window;
};

struct PartCase
{
    int part;
    int x, y, width, height;
    std::vector<std::string> calls;
    const char* cursor;
};

} // namespace

// Every part dragged by (-30, -20): the edges it holds follow the pointer,
// the others stay.
TEST_F(FrameDrag, EachBorderPartMovesItsOwnEdges)
{
    const std::vector<std::string> moved = {"apply_position", "apply_size"};
    const std::vector<std::string> sized = {"apply_size"};
    const PartCase cases[] = {
        {WindowBorderControl::bp_left, 170, 100, 430, 300, moved, "size_we"},
        {WindowBorderControl::bp_right, 200, 100, 370, 300, sized, "size_we"},
        {WindowBorderControl::bp_top, 200, 80, 400, 320, moved, "size_ns"},
        {WindowBorderControl::bp_bottom, 200, 100, 400, 280, sized, "size_ns"},
        {WindowBorderControl::bp_top_right, 200, 80, 370, 320, moved, "size_nesw"},
        {WindowBorderControl::bp_top_left, 170, 80, 430, 320, moved, "size_nwse"},
        {WindowBorderControl::bp_bottom_right, 200, 100, 370, 280, sized, "size_nwse"},
        {WindowBorderControl::bp_bottom_left, 170, 100, 430, 280, moved, "size_nesw"},
    };
    for (const PartCase& c : cases) {
        SCOPED_TRACE(c.part);
        SetUp();
        m_context.root()->remove_all_children();
        m_window.m_calls.clear();
        m_cursors.m_calls.clear();
        const auto border = add_border(c.part);
        EXPECT_TRUE(border->renderable());
        press(50, 40);
        EXPECT_TRUE(m_window.m_calls.empty());
        move_to(250 - 30, 140 - 20);
        EXPECT_EQ(m_window.m_x, c.x);
        EXPECT_EQ(m_window.m_y, c.y);
        EXPECT_EQ(m_window.m_width, c.width);
        EXPECT_EQ(m_window.m_height, c.height);
        EXPECT_EQ(m_window.m_calls, c.calls);
        EXPECT_EQ(m_cursors.m_calls, (Log{std::string("set ") + c.cursor}));
        release();
    }
}

// Dragging the left edge 30 pixels left moves the window 30 pixels left and
// makes it 30 pixels wider: the right edge stays. The drag measures from the
// press, so moves in between do not add up.
TEST_F(FrameDrag, TheLeftEdgeKeepsTheRightEdgeWhereItWas)
{
    auto border = add_border(WindowBorderControl::bp_left);
    border->set_size(8, 284);
    border->set_position(0, 8);
    press(4, 100);
    for (const float x : {190.0f, 160.0f, 174.0f}) {
        move_to(x, 200);
    }
    EXPECT_EQ(m_window.m_x, 170);
    EXPECT_EQ(m_window.m_width, 430);
    EXPECT_EQ(m_window.m_x + m_window.m_width, 600);
    EXPECT_EQ(m_window.m_y, 100);
    EXPECT_EQ(m_window.m_height, 300);
}

// The window never becomes 50 pixels or less in a dimension the part
// resizes: a refused move leaves the last size above 50.
TEST_F(FrameDrag, TheResizeStopsAboveFiftyPixels)
{
    m_window.set_size(100, 100);
    add_border(WindowBorderControl::bp_right);
    press(50, 40);
    const struct
    {
        float pointer_x;
        int width;
    } steps[] = {{210, 60}, {201, 51}, {200, 51}, {150, 51}, {205, 55}, {200.5f, 55}};
    for (const auto& step : steps) {
        move_to(step.pointer_x, 140);
        EXPECT_EQ(m_window.m_width, step.width) << step.pointer_x;
    }
    release();

    // The left edge compares with the exact pointer: 50.5 pixels are still above 50.
    m_window.set_position(200, 100);
    m_window.set_size(100, 100);
    m_context.root()->remove_all_children();
    add_border(WindowBorderControl::bp_left);
    press(4, 40);
    move_to(253.5f, 140);
    EXPECT_EQ(m_window.m_width, 51);
    EXPECT_EQ(m_window.m_x, 249);
    move_to(254, 140);
    EXPECT_EQ(m_window.m_width, 51);
    release();

    // A corner stops in the dimension that would go too small.
    m_window.set_position(200, 100);
    m_window.set_size(100, 100);
    m_context.root()->remove_all_children();
    add_border(WindowBorderControl::bp_bottom_right);
    press(50, 40);
    move_to(300, 140 - 49);
    EXPECT_EQ(m_window.m_height, 51);
    EXPECT_EQ(m_window.m_width, 150);
    move_to(350, 140 - 50);
    EXPECT_EQ(m_window.m_height, 51);
    EXPECT_EQ(m_window.m_width, 150);
}

TEST_F(FrameDrag, WithoutTheResizeFlagOrAPressNothingHappens)
{
    auto border = add_border(WindowBorderControl::bp_right, false);
    press(50, 40);
    move_to(100, 100);
    release();
    border->m_resize_enabled = true;
    move_to(500, 100);
    EXPECT_TRUE(m_window.m_calls.empty());
    EXPECT_TRUE(m_cursors.m_calls.empty());
    EXPECT_EQ(m_window.m_width, 400);
    // A press outside the control is no press of it.
    border->set_size(10, 10);
    press(50, 40);
    move_to(500, 100);
    EXPECT_TRUE(m_window.m_calls.empty());
}

TEST_F(FrameDrag, AWrongBorderPartHasNoLookAndThrowsOnItsFirstDrag)
{
    for (const int part : {-1, 8}) {
        m_context.root()->remove_all_children();
        const auto border = add_border(part);
        EXPECT_FALSE(border->renderable());
        press(50, 40);
        try {
            move_to(300, 300);
            ADD_FAILURE() << "no exception for part " << part;
        } catch (const kq::Exception& e) {
            EXPECT_NE(e.message().format().find("wrong border type"), std::string::npos) << e.message().format();
        }
        release();
        EXPECT_TRUE(m_window.m_calls.empty());
    }
}

TEST_F(FrameDrag, TheHeaderMovesTheWindowWithoutResizingIt)
{
    auto header = std::make_shared<WindowHeaderControl>(&m_context, &m_window);
    EXPECT_EQ(header->m_name, "header");
    EXPECT_TRUE(header->renderable());
    header->set_position(8, 8);
    header->set_size(384, 20);
    m_context.root()->add_child(header);

    // Not pressed: nothing.
    move_to(300, 300);
    EXPECT_TRUE(m_window.m_calls.empty());

    press(18, 13);
    move_to(200 + 18 + 37, 100 + 13 - 25);
    move_to(200 + 18 + 45, 100 + 13 - 15);
    EXPECT_EQ(m_window.m_x, 245);
    EXPECT_EQ(m_window.m_y, 85);
    EXPECT_EQ(m_window.m_width, 400);
    EXPECT_EQ(m_window.m_height, 300);
    EXPECT_EQ(m_window.m_calls, (Log{"apply_position", "apply_position"}));
    release();
    move_to(0, 0);
    EXPECT_EQ(m_window.m_calls.size(), 2u);
}

// Image 0 of the part's pair while the window is active, image 1 (right of
// it) while not, stretched over the control.
TEST_F(FrameDrag, ThePiecesShowTheirActiveOrInactiveImage)
{
    const struct
    {
        int part;
        float x, y, width, height;
    } cases[] = {{0, 129, 8, 8, 63},  {1, 161, 8, 8, 63},  {2, 145, 0, 8, 8}, {3, 145, 71, 8, 8},
                 {4, 161, 0, 8, 8},   {5, 129, 0, 8, 8},   {6, 161, 71, 8, 8}, {7, 129, 71, 8, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        const auto border = add_border(c.part);
        EXPECT_EQ(border->m_name, "window border");
        ASSERT_TRUE(border->image());
        EXPECT_EQ(border->renderable(), border->image());
        EXPECT_FALSE(border->active());
        EXPECT_EQ(border->image()->image_index(), 1);
        border->set_active(true);
        EXPECT_EQ(border->image()->image_index(), 0);
        const std::vector<Corner> active = corners(border->image()->primitive());
        ASSERT_EQ(active.size(), 4u);
        EXPECT_EQ(active[0], (Corner{-0.5f, -0.5f, c.x, c.y}));
        EXPECT_EQ(active[2], (Corner{399.5f, 299.5f, c.x + c.width, c.y + c.height}));
        border->set_active(false);
        EXPECT_EQ(corners(border->image()->primitive())[0], (Corner{-0.5f, -0.5f, c.x + c.width, c.y}));
    }
    auto header = std::make_shared<WindowHeaderControl>(&m_context, &m_window);
    header->set_size(100, 20);
    header->set_active(true);
    EXPECT_EQ(corners(header->image()->primitive())[2], (Corner{99.5f, 19.5f, 153, 16}));
    header->set_active(false);
    EXPECT_EQ(corners(header->image()->primitive())[0], (Corner{-0.5f, -0.5f, 153, 8}));
}
