/*
 * Checks BlackRectangleRenderable on a BaseControl sized 128 by 800. Its primitive has 16 corners,
 * with outer positions from -0.5 to 127.5 and -0.5 to 799.5, fixed texture coordinates and every
 * colour 0xFFFFFFFF. Its type id differs from StretchRectangleRenderable's. A clone of the control
 * carries its own renderable, with a separate material context but the same corners.
 */
#include <gtest/gtest.h>

#include <memory>

#include "kq/base_game/BlackRectangleRenderable.h"
#include "kq/kq/user_interface/GeneratedUserInterfaceData.h"
#include "kq/kq/user_interface/UserInterfaceTestSupport.h"
#include "kq/render_system/MaterialInstance.h"

using kq::base_game::BlackRectangleRenderable;
using namespace kq::user_interface;
using namespace kq::user_interface::testing;

using BlackRectangleRenderableTest = GeneratedUserInterfaceData;

// The fixed black patch stretched over the control with a one-pixel border.
TEST_F(BlackRectangleRenderableTest, StretchesTheBlackPatchOverItsControl)
{
    FakeCursorSystem cursors;
    UserInterfaceContext context(m_render_context, cursors);
    BaseControl bar("client_border_l", &context);
    bar.set_size(128, 800);
    const auto renderable = std::make_shared<BlackRectangleRenderable>(m_render_context);
    bar.set_renderable(renderable);
    const std::vector<Corner> vertices = corners(renderable->primitive());
    ASSERT_EQ(vertices.size(), 16u);
    // Corners 0 and 5 are one pixel apart on each axis (-0.5 to 0.5), as are 10 and 15 (126.5 to
    // 127.5), giving the one-pixel border; texture coordinates step by one between them.
    EXPECT_EQ(vertices[0], (Corner{-0.5f, -0.5f, 238, 72}));
    EXPECT_EQ(vertices[5], (Corner{0.5f, 0.5f, 239, 73}));
    EXPECT_EQ(vertices[10], (Corner{126.5f, 798.5f, 241, 75}));
    EXPECT_EQ(vertices[15], (Corner{127.5f, 799.5f, 242, 76}));
    EXPECT_EQ(colors(renderable->primitive()), std::vector<uint32_t>(16, 0xFFFFFFFFu));
    EXPECT_EQ(renderable->type_id(), BlackRectangleRenderable::static_type_id());
    EXPECT_NE(renderable->type_id(), StretchRectangleRenderable::static_type_id());

    // A bar's clone is a black rectangle of its own.
    const BaseControl::ControlPtr copy = bar.make_clone();
    const auto cloned = std::dynamic_pointer_cast<BlackRectangleRenderable>(copy->renderable());
    ASSERT_TRUE(cloned);
    // The clone's renderable has a material instance context of its own, not the original's.
    EXPECT_NE(cloned->material_instance()->context, renderable->material_instance()->context);
    EXPECT_EQ(corners(cloned->primitive()), vertices);
}
