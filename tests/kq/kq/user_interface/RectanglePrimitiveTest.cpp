/*
 * Checks RectanglePrimitive, a textured quad cut from a region of the atlas, built on the
 * fixture's render context. Each test builds primitives directly and reads back their vertices,
 * indices and draw calls, calling rebuild after any change of position or texture before it reads
 * the geometry.
 */
#include <gtest/gtest.h>

#include "GeneratedUserInterfaceData.h"
#include "kq/graphics/TextureResourceContext.h"
#include "kq/render_system/MaterialInstance.h"
#include "kq/render_system/RenderParameters.h"
#include "kq/user_interface/RectanglePrimitive.h"

using namespace kq::user_interface;
using namespace kq::user_interface::testing;
using kq::mathematics::Vector2;

using RectanglePrimitiveTest = GeneratedUserInterfaceData;

TEST_F(RectanglePrimitiveTest, CutsItsSizeOneToOneFromTheTextureInChannelZero)
{
    // The region starts at atlas pixel (190, 57) and is 32 x 32, so the far corner's u and v are
    // 190 + 32 = 222 and 57 + 32 = 89, and positions sit half a pixel up and left.
    RectanglePrimitive mark(m_render_context, Vector2<float>(190, 57), Vector2<float>(32, 32));
    // Built at once, at position (0, 0).
    EXPECT_EQ(corners(mark.primitive()), (std::vector<Corner>{{-0.5f, -0.5f, 190, 57},
                                                              {-0.5f, 31.5f, 190, 89},
                                                              {31.5f, 31.5f, 222, 89},
                                                              {31.5f, -0.5f, 222, 57}}));
    // Two triangles that share the diagonal from vertex 0 to vertex 2.
    EXPECT_EQ(mark.primitive().indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));

    mark.set_position(11, 10);
    mark.rebuild();
    // Corner 2 moves with the position: 31.5 + 11 = 42.5 and 31.5 + 10 = 41.5.
    EXPECT_EQ(corners(mark.primitive())[2], (Corner{42.5f, 41.5f, 222, 89}));
    EXPECT_EQ(colors(mark.primitive()), std::vector<uint32_t>(4, 0xFFFFFFFFu));

    // Another texture in the channel: its own size divides.
    auto& textures = mark.material_instance()->context->textures;
    textures[0] = kq::graphics::get_texture("sample_pattern.png", 0);
    ASSERT_TRUE(textures[0]);
    mark.rebuild();
    // The raw u and v are the pixel coordinates divided by a width of 8 and a height of 4, the
    // size these expectations imply for the new texture.
    EXPECT_FLOAT_EQ(mark.primitive().vertices[2].u, 222.0f / 8);
    EXPECT_FLOAT_EQ(mark.primitive().vertices[2].v, 89.0f / 4);
    // No texture at all: the atlas size stands in rather than a division by zero.
    textures[0].reset();
    mark.rebuild();
    // This is the same corner as before the texture was swapped, so the coordinates come out as
    // atlas pixels again.
    EXPECT_EQ(corners(mark.primitive())[2], (Corner{42.5f, 41.5f, 222, 89}));
}

TEST_F(RectanglePrimitiveTest, DrawsWithItsOwnInstance)
{
    RectanglePrimitive caret(m_render_context, Vector2<float>(235, 3), Vector2<float>(12, 35));
    RectanglePrimitive other(m_render_context, Vector2<float>(235, 3), Vector2<float>(12, 35));
    EXPECT_NE(caret.material_instance(), other.material_instance());
    kq::render_system::RenderParameters parameters;
    parameters.m_render_context = m_render_context.get();
    caret.render(parameters);
    EXPECT_EQ(parameters.m_material_context, caret.material_instance()->context);
    ASSERT_EQ(m_device->indexed_draws().size(), 1u);
    // One draw of the quad's two triangles.
    EXPECT_EQ(m_device->indexed_draws()[0].m_primitive_count, 2u);
}
