/*
 * Checks the nine-patch renderable a control draws through. A 50 by 50 atlas patch at (181, 0),
 * with one border width on every side, becomes a 4 by 4 vertex grid. That grid is stretched over
 * the owning control's size and is rebuilt when the control is resized. It also covers how the
 * control's colours reach the material while the tint colours the vertices, what an ownerless
 * renderable builds, and that a cloned control gets a renderable whose colours are its own.
 */
#include <gtest/gtest.h>

#include <memory>

#include "GeneratedUserInterfaceData.h"
#include "UserInterfaceTestSupport.h"
#include "kq/render_system/MaterialInstance.h"
#include "kq/user_interface/StretchRectangleRenderable.h"

using namespace kq::user_interface;
using namespace kq::user_interface::testing;
using kq::mathematics::Vector2;

namespace {

class StretchRectangleRenderableTest : public GeneratedUserInterfaceData
{
protected:
    // Border is the width kept unstretched at each edge of the patch.
    std::shared_ptr<StretchRectangleRenderable> frame(float border)
    {
        return std::make_shared<StretchRectangleRenderable>(m_render_context, Vector2<float>(181, 0),
                                                            Vector2<float>(50, 50), border);
    }

    FakeCursorSystem m_cursors;
    // Declared after m_cursors because members initialise in declaration order and the context is
    // constructed from the cursor system.
    UserInterfaceContext m_context{m_render_context, m_cursors};
};

// x of the four vertices in row 0, one per column edge.
std::vector<float> row_xs(const std::vector<Corner>& vertices)
{
    return {vertices[0][0], vertices[1][0], vertices[2][0], vertices[3][0]};
}

// y of the four vertices in column 0, one per row edge.
std::vector<float> column_ys(const std::vector<Corner>& vertices)
{
    return {vertices[0][1], vertices[4][1], vertices[8][1], vertices[12][1]};
}

} // namespace

TEST_F(StretchRectangleRenderableTest, NinePatchKeepsTheCornersAndStretchesTheRest)
{
    BaseControl control("frame", &m_context);
    control.set_size(100, 40);
    const auto renderable = frame(4);
    control.set_renderable(renderable);
    const std::vector<Corner> vertices = corners(renderable->primitive());
    ASSERT_EQ(vertices.size(), 16u);
    // A width of 100 with border 4 gives edges 0, 4, 96 and 100, each shifted half a pixel back.
    EXPECT_EQ(row_xs(vertices), (std::vector<float>{-0.5f, 3.5f, 95.5f, 99.5f}));
    EXPECT_EQ(column_ys(vertices), (std::vector<float>{-0.5f, 3.5f, 35.5f, 39.5f}));
    // Row r, column c is vertex 4r + c, its texture corner from the patch.
    const float us[4] = {181, 185, 227, 231};
    const float vs[4] = {0, 4, 46, 50};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(vertices[size_t(4 * r + c)][2], us[c]) << r << c;
            EXPECT_EQ(vertices[size_t(4 * r + c)][3], vs[r]) << r << c;
        }
    }
    // Nine quads, column by column, each as (i, i + 1, i + 5) and (i, i + 5, i + 4).
    std::vector<uint16_t> expected;
    for (uint16_t c = 0; c < 3; ++c) {
        for (uint16_t r = 0; r < 3; ++r) {
            const uint16_t i = uint16_t(4 * r + c);
            expected.insert(expected.end(), {i, uint16_t(i + 1), uint16_t(i + 5), i, uint16_t(i + 5), uint16_t(i + 4)});
        }
    }
    EXPECT_EQ(renderable->primitive().indices, expected);
    // The second quad emitted is column 0, row 1, whose top-left vertex is 4.
    EXPECT_EQ(expected[6], 4u);

    // Narrower than two borders: built from the formulas, the inner columns cross.
    control.set_size(6, 40);
    // Width 6 with border 4 puts the inner right edge at 6 - 4 - 0.5 = 1.5, left of the inner left
    // edge at 3.5, yet all nine quads remain.
    EXPECT_EQ(row_xs(corners(renderable->primitive())), (std::vector<float>{-0.5f, 3.5f, 1.5f, 5.5f}));
    EXPECT_EQ(renderable->primitive().indices.size(), 54u);
}

TEST_F(StretchRectangleRenderableTest, TakesTheControlsColoursAndColoursItsVerticesWithTheTint)
{
    BaseControl control("frame", &m_context);
    control.m_color = BaseControl::Color(0.5f, 1, 1, 0.75f);
    control.update_world_colors();
    const auto renderable = frame(1);
    renderable->set_tint(kq::image::Color4<float>(1, 0.5f, 0, 1));
    // Attaching builds the geometry and hands the colours over.
    control.set_renderable(renderable);
    const auto& material = *renderable->material_instance()->context;
    EXPECT_FLOAT_EQ(material.color.r, 0.5f);
    EXPECT_FLOAT_EQ(material.color.a, 0.75f);
    // Tint (1, 0.5, 0, 1) packs red lowest and alpha highest; 0.5 * 255 = 127.5 truncates to 0x7F,
    // giving 0xFF007FFF.
    EXPECT_EQ(colors(renderable->primitive()), std::vector<uint32_t>(16, 0xFF007FFFu));

    control.m_additive_color = BaseControl::Color(0.25f, 0, 0, 0);
    control.m_color = BaseControl::Color(1, 1, 1, 1);
    control.update_world_colors();
    EXPECT_FLOAT_EQ(material.color.r, 1.0f);
    EXPECT_FLOAT_EQ(material.additive_color.r, 0.25f);

    // Without an owner there is nothing to stretch over.
    const auto loose = frame(1);
    loose->rebuild_geometry();
    // With no owner the size is 0 by 0, so border 1 gives edges -0.5, 1 - 0.5, 0 - 1 - 0.5 and 0 -
    // 0.5.
    EXPECT_EQ(row_xs(corners(loose->primitive())), (std::vector<float>{-0.5f, 0.5f, -1.5f, -0.5f}));
}

TEST_F(StretchRectangleRenderableTest, AClonesColoursAreItsOwn)
{
    BaseControl source("frame", &m_context);
    source.set_size(100, 40);
    const auto renderable = frame(4);
    renderable->set_tint(kq::image::Color4<float>(0, 1, 0, 1));
    source.set_renderable(renderable);

    const BaseControl::ControlPtr copy = source.make_clone();
    const auto cloned = std::dynamic_pointer_cast<StretchRectangleRenderable>(copy->renderable());
    ASSERT_TRUE(cloned);
    EXPECT_EQ(cloned->type_id(), StretchRectangleRenderable::static_type_id());
    EXPECT_EQ(cloned->owner(), copy.get());
    // The clone rebuilds the same geometry and tinted vertex colours as the source.
    EXPECT_EQ(corners(cloned->primitive()), corners(renderable->primitive()));
    EXPECT_EQ(colors(cloned->primitive()), colors(renderable->primitive()));

    copy->m_color = BaseControl::Color(0.2f, 0.2f, 0.2f, 1);
    copy->update_world_colors();
    EXPECT_FLOAT_EQ(cloned->material_instance()->context->color.r, 0.2f);
    // Recolouring the clone leaves the source's material red at 1.
    EXPECT_FLOAT_EQ(renderable->material_instance()->context->color.r, 1.0f);
    EXPECT_EQ(cloned->render_pass(), 16u);
}
