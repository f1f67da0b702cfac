/*
 * Checks WindowFrameLayout::compute, which turns a frame style and window size into places for the
 * eight border pieces, the header, the three buttons and the client area. describe turns each
 * piece into text so whole layouts compare as strings in a table. The cases show borders eight
 * pixels thick, a header twenty tall, buttons laid from the right at their images' sizes, and the
 * client taking what is left.
 */
#include <gtest/gtest.h>

#include <string>

#include "kq/user_interface/WindowBorderControl.h"
#include "kq/user_interface_pc/Window.h"
#include "kq/user_interface_pc/WindowFrameLayout.h"

using kq::user_interface::WindowBorderControl;
using kq::user_interface_pc::Window;
using kq::user_interface_pc::WindowFrameLayout;
using Piece = WindowFrameLayout::Piece;

namespace {

// "hidden", "untouched" or "x,y wxh".
std::string describe(const Piece& piece)
{
    // Hidden is checked first, so a hidden piece reads "hidden" whatever its placed flag says.
    if (piece.hidden) {
        return "hidden";
    }
    // A piece neither hidden nor placed was left as it was, which is what the header-only styles
    // do to the buttons they do not name.
    if (!piece.placed) {
        return "untouched";
    }
    // Four %g numbers fit easily in 80 characters; snprintf would truncate rather than overrun.
    char text[80];
    std::snprintf(text, sizeof text, "%g,%g %gx%g", piece.x, piece.y, piece.width, piece.height);
    return text;
}

struct LayoutCase
{
    uint32_t style;
    const char* left;
    const char* bottom_right;
    bool resize;
    const char* header;
    const char* minimize;
    const char* maximize;
    const char* close;
    const char* client;
};

} // namespace

// An 800 x 600 client area under each frame style.
TEST(WindowFrameLayout, PlacesThePiecesTheStyleShows)
{
    // Worked example for the full style: borders of 8 leave a client of 800-16 by 600-16 at 8,8
    // and the header of 20 pushes it to 8,28 and 564 tall; close is 44 wide at 748 so it ends at
    // 792, maximize 24 wide ends at 748, minimize 27 wide ends at 724.
    const LayoutCase cases[] = {
        // The application's style: nothing drawn, the client covers the window.
        {Window::fs_close_button, "hidden", "hidden", false, "hidden", "hidden", "hidden", "hidden", "0,0 800x600"},
        {Window::fs_borders, "0,8 8x584", "792,592 8x8", false, "hidden", "hidden", "hidden", "hidden",
         "8,8 784x584"},
        {Window::fs_resizable_borders, "0,8 8x584", "792,592 8x8", true, "hidden", "hidden", "hidden", "hidden",
         "8,8 784x584"},
        {Window::fs_header, "hidden", "hidden", false, "0,0 800x20", "untouched", "untouched", "untouched",
         "0,20 800x580"},
        // Everything: from the right close, maximize, minimize, each as wide as its image.
        {0xFC, "0,8 8x584", "792,592 8x8", true, "8,8 784x20", "697,0 27x19", "724,0 24x19", "748,0 44x19",
         "8,28 784x564"},
        {Window::fs_header | Window::fs_minimize_button, "hidden", "hidden", false, "0,0 800x20", "765,0 27x19",
         "untouched", "untouched", "0,20 800x580"},
        {Window::fs_header | Window::fs_maximize_button, "hidden", "hidden", false, "0,0 800x20", "untouched",
         "768,0 24x19", "untouched", "0,20 800x580"},
    };
    for (const LayoutCase& c : cases) {
        // Names the style in any failure, as the cases share one loop.
        SCOPED_TRACE(c.style);
        const WindowFrameLayout layout = WindowFrameLayout::compute(c.style, 800, 600);
        EXPECT_EQ(describe(layout.borders[WindowBorderControl::bp_left]), c.left);
        EXPECT_EQ(describe(layout.borders[WindowBorderControl::bp_bottom_right]), c.bottom_right);
        EXPECT_EQ(layout.resize_enabled, c.resize);
        EXPECT_EQ(describe(layout.header), c.header);
        EXPECT_EQ(describe(layout.buttons[WindowFrameLayout::b_minimize]), c.minimize);
        EXPECT_EQ(describe(layout.buttons[WindowFrameLayout::b_maximize]), c.maximize);
        EXPECT_EQ(describe(layout.buttons[WindowFrameLayout::b_close]), c.close);
        EXPECT_EQ(describe(layout.client), c.client);
    }
}

TEST(WindowFrameLayout, BordersSurroundTheClientWithoutGaps)
{
    const WindowFrameLayout layout = WindowFrameLayout::compute(Window::fs_borders, 640, 480);
    // The sides span between the corners, 640-16 = 624 and 480-16 = 464 long; the order is left,
    // right, top, bottom, then the corners top-right, top-left, bottom-right, bottom-left.
    const char* const expected[] = {"0,8 8x464", "632,8 8x464", "8,0 624x8",  "8,472 624x8",
                                    "632,0 8x8", "0,0 8x8",     "632,472 8x8", "0,472 8x8"};
    for (int part = 0; part < 8; ++part) {
        EXPECT_EQ(describe(layout.borders[size_t(part)]), expected[part]) << part;
    }
}

// The buttons are laid out at their own images' sizes, side by side: a
// button never shows a stretched image or overlaps its neighbour.
TEST(WindowFrameLayout, ButtonsTakeTheSizeOfTheirImages)
{
    // Every button's size matches its image, and each ends where the next begins; the close button
    // ends button_margin short of the window's right edge, 8 in the cases above.
    const WindowFrameLayout layout = WindowFrameLayout::compute(0xF0, 1024, 768);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(layout.buttons[i].width, WindowFrameLayout::button_images[i].width) << i;
        EXPECT_EQ(layout.buttons[i].height, WindowFrameLayout::button_images[i].height) << i;
    }
    const auto& minimize = layout.buttons[WindowFrameLayout::b_minimize];
    const auto& maximize = layout.buttons[WindowFrameLayout::b_maximize];
    const auto& close = layout.buttons[WindowFrameLayout::b_close];
    EXPECT_EQ(minimize.x + minimize.width, maximize.x);
    EXPECT_EQ(maximize.x + maximize.width, close.x);
    EXPECT_EQ(close.x + close.width, 1024 - WindowFrameLayout::button_margin);
}
