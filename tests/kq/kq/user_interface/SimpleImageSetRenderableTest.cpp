/*
 * Checks SimpleImageSetRenderable, which shows one image from a grid of equal images in the atlas
 * across its control's whole area. The renderable is given to a BaseControl with set_renderable.
 * Geometry appears once the control gets a size and follows later size changes, while a new image
 * index shows only after a rebuild. The tests read back corners, indices and colours, the material
 * instance, clones made through the control, and the draws the device records.
 */
#include <gtest/gtest.h>

#include <memory>

#include "GeneratedUserInterfaceData.h"
#include "UserInterfaceTestSupport.h"
#include "kq/render_system/MaterialInstance.h"
#include "kq/render_system/RenderParameters.h"
#include "kq/user_interface/SimpleImageSetRenderable.h"

using namespace kq::user_interface;
using namespace kq::user_interface::testing;
using kq::mathematics::Vector2;

namespace {

// Adds a cursor system and an interface context to the generated data, so that plain BaseControls
// can hold the renderable.
class SimpleImageSetRenderableTest : public GeneratedUserInterfaceData
{
protected:
    // Takes the grid origin in atlas pixels, the size of one image, and how many images make a
    // row.
    std::shared_ptr<SimpleImageSetRenderable> image_set(float origin_x, float origin_y, float width, float height,
                                                        uint32_t per_row)
    {
        return std::make_shared<SimpleImageSetRenderable>(m_render_context, Vector2<float>(origin_x, origin_y),
                                                          Vector2<float>(width, height), per_row);
    }

    FakeCursorSystem m_cursors;
    // Built from m_cursors, so it must be declared after it, because members are initialised in
    // declaration order.
    UserInterfaceContext m_context{m_render_context, m_cursors};
};

} // namespace

TEST_F(SimpleImageSetRenderableTest, ShowsTheIndexedImageOfTheGridOverTheControl)
{
    struct Case
    {
        uint32_t per_row;
        int32_t index;
        float u0, v0;
    };
    // Images of 16 x 12 from (8, 4).
    const Case cases[] = {
        {4, 0, 8, 4}, {4, 3, 56, 4}, {4, 4, 8, 16}, {4, 5, 24, 16}, {1, 2, 8, 28}, {2, 1, 24, 4},
        // A grid without columns keeps every image in its first column.
        {0, 2, 8, 28},
    };
    // Index 5 with 4 to a row is column 1, row 1, giving u0 = 8 + 16 = 24 and v0 = 4 + 12 = 16.
    // Index 2 with 1 to a row is row 2, giving v0 = 4 + 2 * 12 = 28, and a row of 0 gives the
    // same.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.per_row) + " " + std::to_string(c.index));
        BaseControl control("images", &m_context);
        const auto renderable = image_set(8, 4, 16, 12, c.per_row);
        control.set_renderable(renderable);
        renderable->set_image_index(c.index);
        control.set_size(40, 30);
        const float u1 = c.u0 + 16;
        const float v1 = c.v0 + 12;
        // Positions span the 40 x 30 control rather than the image, with a half-pixel offset. The
        // vertices go top-left, top-right, bottom-right, bottom-left, unlike the order
        // RectanglePrimitive uses.
        EXPECT_EQ(corners(renderable->primitive()), (std::vector<Corner>{{-0.5f, -0.5f, c.u0, c.v0},
                                                                         {39.5f, -0.5f, u1, c.v0},
                                                                         {39.5f, 29.5f, u1, v1},
                                                                         {-0.5f, 29.5f, c.u0, v1}}));
        EXPECT_EQ(renderable->primitive().indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
        EXPECT_EQ(colors(renderable->primitive()), std::vector<uint32_t>(4, 0xFFFFFFFFu));
    }

    // Image 5 of 16 x 16 images, four to a row: atlas pixels 16 to 32.
    BaseControl control("images", &m_context);
    const auto renderable = image_set(0, 0, 16, 16, 4);
    control.set_renderable(renderable);
    renderable->set_image_index(5);
    control.set_size(16, 16);
    const auto& first = renderable->primitive().vertices[0];
    const auto& third = renderable->primitive().vertices[2];
    // Image 5 is column 1, row 1 of 16-pixel images, so u and v run from 16 to 32; since 16 /
    // 0.0625 = 256, these values imply an atlas 256 pixels across.
    EXPECT_EQ(first.u, 0.0625f);
    EXPECT_EQ(first.v, 0.0625f);
    EXPECT_EQ(third.u, 0.125f);
    EXPECT_EQ(third.v, 0.125f);
}

// Geometry follows size changes and explicit rebuilds only; colours are the
// material's own.
TEST_F(SimpleImageSetRenderableTest, RebuildsOnSizeChangesAndIgnoresColours)
{
    BaseControl control("images", &m_context);
    const auto renderable = image_set(129, 0, 8, 8, 2);
    control.set_renderable(renderable);
    // The control has no size yet, so there are no vertices.
    EXPECT_TRUE(renderable->primitive().vertices.empty());
    control.set_size(20, 10);
    ASSERT_EQ(renderable->primitive().vertices.size(), 4u);
    // 20 - 0.5.
    EXPECT_EQ(renderable->primitive().vertices[2].x, 19.5f);

    renderable->set_image_index(1);
    // The index has changed but the geometry has not been rebuilt, so u is still at origin pixel
    // 129.
    EXPECT_EQ(renderable->primitive().vertices[0].u * 256, 129.0f);
    renderable->rebuild_geometry();
    // After the rebuild, index 1 with 2 to a row is column 1: 129 + 8 = 137.
    EXPECT_EQ(renderable->primitive().vertices[0].u * 256, 137.0f);

    control.m_color = BaseControl::Color(0.5f, 0.25f, 0, 0.5f);
    control.m_additive_color = BaseControl::Color(0.1f, 0, 0, 0);
    control.update_world_colors();
    // The control's colours do not reach the material: alpha and red stay 1 and additive red stays
    // 0.
    EXPECT_FLOAT_EQ(renderable->material_instance()->context->color.a, 1.0f);
    EXPECT_FLOAT_EQ(renderable->material_instance()->context->color.r, 1.0f);
    EXPECT_FLOAT_EQ(renderable->material_instance()->context->additive_color.r, 0.0f);
}

TEST_F(SimpleImageSetRenderableTest, AClonedControlDrawsWithACopyOfItsOwn)
{
    BaseControl source("images", &m_context);
    const auto renderable = image_set(0, 100, 27, 19, 1);
    // The link is set on the source so the test can check that the clone does not carry it over.
    renderable->m_link = &source;
    source.set_renderable(renderable);
    renderable->set_image_index(1);
    source.set_size(27, 19);

    const BaseControl::ControlPtr copy = source.make_clone();
    const auto cloned = std::dynamic_pointer_cast<SimpleImageSetRenderable>(copy->renderable());
    ASSERT_TRUE(cloned);
    EXPECT_NE(cloned, renderable);
    EXPECT_EQ(cloned->owner(), copy.get());
    // The clone's link is null, while its owner is the copy.
    EXPECT_EQ(cloned->m_link, nullptr);
    EXPECT_EQ(cloned->type_id(), SimpleImageSetRenderable::static_type_id());
    EXPECT_EQ(cloned->image_index(), 1);
    EXPECT_NE(cloned->material_instance(), renderable->material_instance());
    EXPECT_NE(cloned->material_instance()->context, renderable->material_instance()->context);
    // The clone shares the material but has its own instance and context.
    EXPECT_EQ(cloned->material_instance()->material, renderable->material_instance()->material);
    EXPECT_EQ(cloned->primitive().device(), m_device.get());
    // The owner's make_clone told the copy its size.
    EXPECT_EQ(corners(cloned->primitive()), corners(renderable->primitive()));
    EXPECT_EQ(cloned->render_pass(), 16u);
}

TEST_F(SimpleImageSetRenderableTest, DrawsItsQuadOncePerPassOfItsMaterial)
{
    BaseControl control("images", &m_context);
    const auto renderable = image_set(0, 100, 27, 19, 1);
    control.set_renderable(renderable);
    control.set_size(27, 19);
    kq::render_system::RenderParameters parameters;
    parameters.m_render_context = m_render_context.get();
    renderable->render(parameters);
    const auto draws = m_device->indexed_draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].m_primitive_count, 2u);
    // One draw of 4 vertices and 2 triangles, with the instance's texture 0 bound in slot 0.
    EXPECT_EQ(draws[0].m_vertex_count, 4u);
    EXPECT_EQ(m_device->bound_texture(0), renderable->material_instance()->context->textures[0]);
}
