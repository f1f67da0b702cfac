/*
 * Checks WindowLayout::compute, which places the 1024x768 design area in a client of a given size.
 * Windowed, the scale follows the window and every bar is empty. Full screen, the scale fits the
 * design area to the display, except that 1280x800 stays at scale 1 and 1280x801 does not. Four
 * bars fill what is left around the picture. The second test checks, over more sizes, that the
 * picture and the bars together cover the display's area.
 */
#include <gtest/gtest.h>

#include "kq/application/WindowLayout.h"

using kq::application::WindowLayout;

namespace {

using Area = WindowLayout::Area;

// One expected layout; every Area is x, y, width and height, all in display pixels except the
// windowed client.
struct LayoutCase
{
    const char* name;
    bool fullscreen;
    int width;
    int height;
    float scale;
    Area client;
    Area left;
    Area right;
    Area top;
    Area bottom;
};

void expect_area(const Area& actual, const Area& expected, const char* what)
{
    EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
    EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
    EXPECT_FLOAT_EQ(actual.width, expected.width) << what;
    EXPECT_FLOAT_EQ(actual.height, expected.height) << what;
}

// Zero-sized area used for the windowed bars.
const Area none{0, 0, 0, 0};

// Worked numbers: 1280x1024 gives scale 1280/1024 = 1.25, picture height 960 and bars (1024 - 960)
// / 2 = 32 high. 1920x1080 gives scale 1080/768 = 1.40625, picture width 1440 and bars (1920 -
// 1440) / 2 = 240 wide. 1280x800 stays unscaled, with side bars of 128 and top and bottom bars of
// 16.
const LayoutCase layout_cases[] = {
    // Windowed: the design area at the window's scale, no bars.
    {"800x600 windowed", false, 800, 600, 0.78125f, {0, 0, 1024, 768}, none, none, none, none},
    {"1024x768 windowed", false, 1024, 768, 1.0f, {0, 0, 1024, 768}, none, none, none, none},
    // Full screen at the design size: nothing to fill.
    {"1024x768 full screen", true, 1024, 768, 1.0f, {0, 0, 1024, 768}, {0, 0, 0, 768}, {1024, 0, 0, 768},
     {0, 0, 1024, 0}, {0, 768, 1024, 0}},
    // Taller: scaled to the width, bars above and below.
    {"1280x1024 full screen", true, 1280, 1024, 1.25f, {0, 32, 1280, 1024}, {0, 0, 0, 1024}, {1280, 0, 0, 1024},
     {0, 0, 1280, 32}, {0, 992, 1280, 32}},
    // 32 lines more than the design area: kept unscaled, bars all round.
    {"1280x800 full screen", true, 1280, 800, 1.0f, {128, 16, 1280, 800}, {0, 0, 128, 800}, {1152, 0, 128, 800},
     {128, 0, 1024, 16}, {128, 784, 1024, 16}},
    // Wide: scaled to the height, bars left and right.
    {"1920x1080 full screen", true, 1920, 1080, 1.40625f, {240, 0, 1920, 1080}, {0, 0, 240, 1080},
     {1680, 0, 240, 1080}, {240, 0, 1440, 0}, {240, 1080, 1440, 0}},
    // Lower than the design area: scaled down, not kept at 1.
    {"800x600 full screen", true, 800, 600, 0.78125f, {0, 0, 800, 600}, {0, 0, 0, 600}, {800, 0, 0, 600},
     {0, 0, 800, 0}, {0, 600, 800, 0}},
    // One line past the unscaled band.
    {"1280x801 full screen", true, 1280, 801, 801.0f / 768.0f, {(1280 - 1024 * (801.0f / 768.0f)) / 2, 0, 1280, 801},
     {0, 0, (1280 - 1024 * (801.0f / 768.0f)) / 2, 801},
     {1280 - (1280 - 1024 * (801.0f / 768.0f)) / 2, 0, (1280 - 1024 * (801.0f / 768.0f)) / 2, 801},
     {(1280 - 1024 * (801.0f / 768.0f)) / 2, 0, 1024 * (801.0f / 768.0f), 0},
     {(1280 - 1024 * (801.0f / 768.0f)) / 2, 801, 1024 * (801.0f / 768.0f), 0}},
};

} // namespace

TEST(WindowLayoutTest, LaysTheDesignAreaOutForEachDisplay)
{
    for (const LayoutCase& c : layout_cases) {
        SCOPED_TRACE(c.name);
        const WindowLayout layout = WindowLayout::compute(c.fullscreen, c.width, c.height);
        // The client size is always the window or display size, unchanged.
        EXPECT_EQ(layout.client_width, c.width);
        EXPECT_EQ(layout.client_height, c.height);
        EXPECT_FLOAT_EQ(layout.scale, c.scale);
        expect_area(layout.client, c.client, "client");
        expect_area(layout.border_left, c.left, "left bar");
        expect_area(layout.border_right, c.right, "right bar");
        expect_area(layout.border_top, c.top, "top bar");
        expect_area(layout.border_bottom, c.bottom, "bottom bar");
    }
}

TEST(WindowLayoutTest, FullScreenBarsAndPictureCoverTheDisplayWithoutOverlap)
{
    const int sizes[][2] = {{1024, 768}, {1280, 1024}, {1280, 800}, {1920, 1080}, {1366, 768}, {2560, 1440},
                            {800, 600}, {1024, 600}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
        const WindowLayout layout = WindowLayout::compute(true, size[0], size[1]);
        // The picture in display pixels is the design size times the scale.
        const float picture_width = 1024 * layout.scale;
        const float picture_height = 768 * layout.scale;
        // The 0.01 slack absorbs float rounding.
        EXPECT_LE(picture_width, size[0] + 0.01f);
        EXPECT_LE(picture_height, size[1] + 0.01f);
        const float area = picture_width * picture_height + layout.border_left.width * layout.border_left.height +
                           layout.border_right.width * layout.border_right.height +
                           layout.border_top.width * layout.border_top.height +
                           layout.border_bottom.width * layout.border_bottom.height;
        // The summed areas must match the display's within a relative 1e-5.
        EXPECT_NEAR(area, static_cast<float>(size[0]) * size[1], size[0] * size[1] * 1e-5f);
        // The top bar spans only the picture width, because the side bars already take the full
        // height.
        EXPECT_FLOAT_EQ(layout.border_top.width, picture_width);
    }
}
