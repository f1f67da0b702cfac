/*
 * Checks SimpleUserInterfaceRenderer, which walks the control tree under the context's root, sets
 * a scissor rectangle around each draw, and gives each renderable parameters holding its world
 * transform and a pixel projection. LoggingRenderable writes its draws into the same device log as
 * the scissor calls, so frame() returns the whole sequence in order. Each frame clears the
 * device's calls, then calls prepare and then render. The static screen_bounds and
 * intersect_rectangles are checked on their own, on controls built with a null context.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UserInterfaceTestSupport.h"
#include "support/RecordingGraphicsDevice.h"
#include "kq/render_system/RenderContext.h"
#include "kq/render_system/RenderParameters.h"
#include "kq/user_interface/SimpleUserInterfaceRenderer.h"

using namespace kq::user_interface;
using namespace kq::user_interface::testing;
using kq::test_support::RecordingGraphicsDevice;
using Rectangle = SimpleUserInterfaceRenderer::Rectangle;
using Matrix = BaseControl::Matrix;

namespace {

// Writes "draw <name>" into the device's log and keeps what the parameters
// held when it was asked to draw.
class LoggingRenderable : public BaseControlRenderable
{
public:
    // The name goes into the "draw <name>" log entry.
    explicit LoggingRenderable(std::string name)
        : m_name(std::move(name))
    {
    }

    int32_t type_id() const override { return -1; }
    uint32_t render_pass() const override { return 16; }
    void render(kq::render_system::RenderParameters& parameters) override
    {
        // The cast holds because the fixture's render context is built on a
        // RecordingGraphicsDevice.
        static_cast<RecordingGraphicsDevice&>(parameters.device()).record("draw " + m_name);
        // Keeps what the renderer passed, so a test can inspect the world, the projection and the
        // dirty flags after the frame.
        m_world = parameters.m_world;
        m_projection = parameters.m_projection;
        m_dirty_flags = parameters.m_dirty_flags;
        // Counts draws so a test can check how often the renderable drew.
        ++m_renders;
    }

    std::string m_name;
    Matrix m_world;
    Matrix m_projection;
    uint32_t m_dirty_flags = 0;
    int m_renders = 0;
};

class SimpleUserInterfaceRendererTest : public ::testing::Test
{
public:
    SimpleUserInterfaceRendererTest()
    {
        // A 640 x 480 back buffer, with the root the same size, gives the full-viewport scissor
        // string below.
        m_device->m_width = 640;
        m_device->m_height = 480;
        m_context.root()->set_size(640, 480);
    }

    // A control with a logging renderable, added to the parent.
    std::shared_ptr<BaseControl> add(BaseControl& parent, const std::string& name, float x, float y, float width,
                                     float height)
    {
        auto control = std::make_shared<BaseControl>(name, &m_context);
        control->set_position(x, y);
        // The size is written straight into the fields, while the position goes through
        // set_position.
        control->m_width = width;
        control->m_height = height;
        control->set_renderable(std::make_shared<LoggingRenderable>(name));
        parent.add_child(control);
        return control;
    }

    static void set_alpha(BaseControl& control, float alpha)
    {
        control.m_color.a = alpha;
        // The world colour, whose alpha decides whether a subtree draws, is recomputed here after
        // the local alpha changes.
        control.update_world_colors();
    }

    // The frame's scissor rectangles and draws, in order.
    std::vector<std::string> frame()
    {
        // Clears earlier calls so the result holds only this frame.
        m_device->clear_calls();
        m_renderer.prepare();
        m_renderer.render(m_render_context.get());
        std::vector<std::string> result;
        for (const std::string& call : m_device->calls()) {
            result.push_back(call);
        }
        return result;
    }

    // Members are initialised in declaration order: the device, the render context on it, the
    // cursors, the interface context on both, and the renderer on that context.
    std::shared_ptr<RecordingGraphicsDevice> m_device = std::make_shared<RecordingGraphicsDevice>();
    std::shared_ptr<kq::render_system::RenderContext> m_render_context =
        std::make_shared<kq::render_system::RenderContext>(m_device);
    FakeCursorSystem m_cursors;
    UserInterfaceContext m_context{m_render_context, m_cursors};
    SimpleUserInterfaceRenderer m_renderer{&m_context};
};

// The scissor rectangle for the whole 640 x 480 viewport. It is set before the walk, before every
// draw outside a clip, and once more at the end.
const std::string full = "set_scissor_rect(0, 0, 640, 480)";

} // namespace

// Which controls draw, in which order, within which scissor rectangle.
TEST_F(SimpleUserInterfaceRendererTest, DrawsTheTreeInOrderClippedAndCulled)
{
    struct Case
    {
        const char* name;
        std::function<void(SimpleUserInterfaceRendererTest&, BaseControl&)> build;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"a parent below its children, later siblings over earlier ones",
         [](SimpleUserInterfaceRendererTest& t, BaseControl& root) {
             // The expected order is a, a1, b: a parent before its children, depth first, and
             // siblings in the order they were added.
             auto a = t.add(root, "a", 0, 0, 10, 10);
             t.add(*a, "a1", 0, 0, 10, 10);
             t.add(root, "b", 0, 0, 10, 10);
         },
         {full, full, "draw a", full, "draw a1", full, "draw b", full}},
        {"world alpha at the threshold hides the subtree, just above it draws",
         [](SimpleUserInterfaceRendererTest& t, BaseControl& root) {
             auto a = t.add(root, "a", 0, 0, 10, 10);
             t.add(*a, "a1", 0, 0, 10, 10);
             // An alpha of 0.0001 is at the threshold, so neither a nor a1 draws; b at 0.00011
             // draws with its child.
             set_alpha(*a, 0.0001f);
             auto b = t.add(root, "b", 0, 0, 10, 10);
             t.add(*b, "b1", 0, 0, 10, 10);
             set_alpha(*b, 0.00011f);
         },
         {full, full, "draw b", full, "draw b1", full}},
        {"an invisible control hides its subtree, a disabled one draws",
         [](SimpleUserInterfaceRendererTest& t, BaseControl& root) {
             auto a = t.add(root, "a", 0, 0, 10, 10);
             t.add(*a, "a1", 0, 0, 10, 10);
             // The invisible a hides a1 as well, while the disabled b still draws.
             a->m_visible = false;
             auto b = t.add(root, "b", 0, 0, 10, 10);
             b->disable();
         },
         {full, full, "draw b", full}},
        {"a clipping control clips itself and its subtree to its truncated bounds",
         [](SimpleUserInterfaceRendererTest& t, BaseControl& root) {
             // The bounds truncate: left 100.9 to 100, top 10.25 to 10, right 200.9 to 200 and
             // bottom 50.75 to 50. Inner reaches 550 but draws under the same rectangle, and the
             // full rectangle comes back for "after".
             auto clip = t.add(root, "clip", 100.9f, 10.25f, 100, 40.5f);
             clip->m_clip_children = true;
             t.add(*clip, "inner", 50, 0, 500, 500);
             t.add(root, "after", 0, 0, 10, 10);
         },
         {full, "set_scissor_rect(100, 10, 200, 50)", "draw clip", "set_scissor_rect(100, 10, 200, 50)", "draw inner",
          full, "draw after", full}},
        {"nested clips intersect; a clipping child outside its clip goes with its subtree",
         [](SimpleUserInterfaceRendererTest& t, BaseControl& root) {
             auto outer = t.add(root, "outer", 0, 0, 100, 100);
             outer->m_clip_children = true;
             // Inner spans 50 to 200 and outer spans 0 to 100, so inner draws within (50, 50, 100,
             // 100).
             auto inner = t.add(*outer, "inner", 50, 50, 150, 150);
             inner->m_clip_children = true;
             // Away spans 120 to 130, outside outer's 0 to 100, so the intersection is empty and
             // neither away nor away1 draws.
             auto away = t.add(*outer, "away", 120, 0, 10, 10);
             away->m_clip_children = true;
             t.add(*away, "away1", 0, 0, 10, 10);
         },
         {full, "set_scissor_rect(0, 0, 100, 100)", "draw outer", "set_scissor_rect(50, 50, 100, 100)", "draw inner",
          full}},
        {"a clip less than a pixel wide or high skips the control",
         [](SimpleUserInterfaceRendererTest& t, BaseControl& root) {
             // Thin's edges at 10.2 and 10.9 both truncate to 10, which gives it zero width.
             auto thin = t.add(root, "thin", 10.2f, 10, 0.7f, 20);
             thin->m_clip_children = true;
             // Flat has zero height and off lies at -30 to -10, outside the screen, so only the
             // opening and closing full rectangles remain.
             auto flat = t.add(root, "flat", 10, 10, 20, 0);
             flat->m_clip_children = true;
             auto off = t.add(root, "off", -30, -30, 20, 20);
             off->m_clip_children = true;
         },
         {full, full}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The root is emptied before each case so that no case sees another's controls.
        m_context.root()->remove_all_children();
        c.build(*this, *m_context.root());
        EXPECT_EQ(frame(), c.calls);
    }
}

TEST_F(SimpleUserInterfaceRendererTest, DrawsEachRenderableWithItsWorldAndThePixelProjection)
{
    auto parent = add(*m_context.root(), "parent", 10, 20, 100, 100);
    parent->set_linear_transform(2, 0, 0, 2);
    // The child at (5, 5) sits under a parent at (10, 20) scaled by 2, so its world translation is
    // 10 + 2 * 5 = 20 and 20 + 2 * 5 = 30, held in e41 and e42.
    auto child = add(*parent, "child", 5, 5, 10, 10);
    frame();
    const auto& drawn = static_cast<const LoggingRenderable&>(*child->renderable());
    EXPECT_EQ(drawn.m_renders, 1);
    const Matrix& world = child->world_transform();
    EXPECT_EQ(drawn.m_world.e41, world.e41);
    EXPECT_EQ(drawn.m_world.e42, world.e42);
    EXPECT_EQ(drawn.m_world.e11, 2.0f);
    EXPECT_EQ(drawn.m_world.e41, 20.0f);
    EXPECT_EQ(drawn.m_world.e42, 30.0f);
    // The lowest two dirty-flag bits were set on the parameters when the child drew.
    EXPECT_EQ(drawn.m_dirty_flags & 3u, 3u);

    // Pixel (0, 0) at the top-left of the viewport, (640, 480) at the bottom-right.
    const auto top_left = drawn.m_projection.transform({0, 0, 0, 1});
    // The projection maps pixel (0, 0) to (-1, 1) and pixel (640, 480) to (1, -1), so screen y
    // grows downward.
    const auto bottom_right = drawn.m_projection.transform({640, 480, 0, 1});
    EXPECT_FLOAT_EQ(top_left[0], -1.0f);
    EXPECT_FLOAT_EQ(top_left[1], 1.0f);
    EXPECT_FLOAT_EQ(bottom_right[0], 1.0f);
    EXPECT_FLOAT_EQ(bottom_right[1], -1.0f);

    // The back buffer's size at the time of the frame counts.
    m_device->m_width = 320;
    const std::vector<std::string> calls = frame();
    EXPECT_EQ(calls.back(), "set_scissor_rect(0, 0, 320, 480)");
    // After the width changes to 320, both the frame's final scissor and the projection use 320.
    EXPECT_FLOAT_EQ(drawn.m_projection.transform({320, 0, 0, 1})[0], 1.0f);
}

// A renderable that takes its control out of the tree while it draws.
TEST_F(SimpleUserInterfaceRendererTest, ATreeChangedWhileDrawingIsWalkedSafely)
{
    class Remover : public LoggingRenderable
    {
    public:
        Remover()
            : LoggingRenderable("remover")
        {
        }
        void render(kq::render_system::RenderParameters& parameters) override
        {
            LoggingRenderable::render(parameters);
            // Removes every child of the root, a and b included, while the walk is still at a.
            owner()->parent()->remove_all_children();
        }
    };
    auto a = add(*m_context.root(), "a", 0, 0, 10, 10);
    a->set_renderable(std::make_shared<Remover>());
    add(*m_context.root(), "b", 0, 0, 10, 10);
    // The test then holds no reference to a. The expected log has the remover's draw and the
    // closing rectangle, but no draw of b.
    a.reset();
    EXPECT_EQ(frame(), (std::vector<std::string>{full, full, "draw remover", full}));
}

TEST(SimpleUserInterfaceRendererBounds, ScreenBoundsThroughTheWorldTransform)
{
    struct Case
    {
        const char* name;
        float x, y, width, height;
        uint8_t anchors;
        Matrix linear;
        Rectangle expected;
    };
    const Matrix identity(1.0f);
    // Turning maps the corners (0, 0) and (40, 20) to (0, 0) and (-20, 40); with the offset (100,
    // 100) the bounds are x 80 to 100 and y 100 to 140.
    const Matrix turned(0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1); // 90 degrees: (x, y) -> (-y, x)
    // 40 * 1.5 = 60 and 20 * 0.5 = 10, so the bounds run from 10 to 70 and from 10 to 20.
    const Matrix scaled(1.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    // Rectangles read left, top, right, bottom. Centred anchors give 50 - 10 = 40 and 50 - 5 = 45,
    // and right and bottom anchors give 50 - 20 = 30 and 50 - 10 = 40. Conversion truncates toward
    // zero, so -10.5 gives -10, -0.5 gives 0 and -5.25 gives -5.
    const Case cases[] = {
        {"plain", 100.9f, 20.5f, 100, 30, af_left | af_top, identity, {100, 20, 200, 50}},
        {"centred", 50, 50, 20, 10, af_horizontal_centre | af_vertical_centre, identity, {40, 45, 60, 55}},
        {"right and bottom", 50, 50, 20, 10, af_right | af_bottom, identity, {30, 40, 50, 50}},
        {"negative, toward zero", -10.5f, -0.5f, 5.25f, 1, af_left | af_top, identity, {-10, 0, -5, 0}},
        {"turned", 100, 100, 40, 20, af_left | af_top, turned, {80, 100, 100, 140}},
        {"scaled", 10, 10, 40, 20, af_left | af_top, scaled, {10, 10, 70, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built with a null context; the case sets only the transform, size and anchors.
        BaseControl control("control", nullptr);
        Matrix local = c.linear;
        local.e41 = c.x;
        local.e42 = c.y;
        control.set_transform(local);
        control.m_width = c.width;
        control.m_height = c.height;
        control.m_anchor_flags = c.anchors;
        EXPECT_EQ(SimpleUserInterfaceRenderer::screen_bounds(control), c.expected);
    }

    // Degenerate transforms saturate instead of overflowing the conversion.
    BaseControl huge("huge", nullptr);
    huge.set_position(1e20f, -1e20f);
    huge.m_width = 10;
    // 1e20 and -1e20 saturate to INT32_MAX and INT32_MIN, and adding the width of 10 leaves the
    // right edge at INT32_MAX.
    EXPECT_EQ(SimpleUserInterfaceRenderer::screen_bounds(huge), (Rectangle{INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN}));
    BaseControl broken("broken", nullptr);
    broken.set_position(std::nanf(""), 3);
    // A NaN x converts to 0, and y 3 with zero height gives a top and bottom of 3.
    EXPECT_EQ(SimpleUserInterfaceRenderer::screen_bounds(broken), (Rectangle{0, 3, 0, 3}));
}

TEST(SimpleUserInterfaceRendererBounds, IntersectionsKeepAnEmptyRectangleEmpty)
{
    struct Case
    {
        Rectangle a, b, expected;
    };
    // Where the inputs do not overlap, the result is empty and placed at the near edge. For (0, 0,
    // 100, 100) and (120, 0, 130, 10) the left is 120 and the right rises from 100 to 120;
    // rectangles that touch only at a corner give (0, 0, 0, 0).
    const Case cases[] = {
        {{0, 0, 100, 100}, {50, 20, 150, 80}, {50, 20, 100, 80}},
        {{0, 0, 100, 100}, {10, 10, 20, 20}, {10, 10, 20, 20}},
        {{0, 0, 100, 100}, {120, 0, 130, 10}, {120, 0, 120, 10}},
        {{0, 0, 100, 100}, {0, 150, 10, 160}, {0, 150, 10, 150}},
        {{0, 0, 10, 10}, {-5, -5, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SimpleUserInterfaceRenderer::intersect_rectangles(c.a, c.b), c.expected);
        // Each pair is checked both ways, so the result must not depend on the order of the
        // arguments.
        EXPECT_EQ(SimpleUserInterfaceRenderer::intersect_rectangles(c.b, c.a), c.expected);
    }
}
