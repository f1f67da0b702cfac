#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TrueTypeTextFixture.h"
#include "kq/Exception.h"
#include "kq/user_interface/SimpleTrueTypeFontPrimitive.h"

using kq::user_interface::SimpleTrueTypeFontPrimitive;

namespace {

using SimpleTrueTypeFontPrimitiveTest = kq::user_interface::testing::TrueTypeTextFixture;

} // namespace

TEST_F(SimpleTrueTypeFontPrimitiveTest, AsksForTheFontTheMaterialAndTheTexture)
{
    SimpleTrueTypeFontPrimitive primitive(m_render_context, "courier", 18, 2);
    EXPECT_EQ(m_fonts->m_requests, (std::vector<std::string>{"courier 18 2", "texture courier 18 2 0"}));
    EXPECT_EQ(primitive.font(), m_fonts->m_font);
    ASSERT_TRUE(primitive.material_instance()->material);
    EXPECT_EQ(primitive.material_instance()->material->id().m_name, "default_font.rm");
    EXPECT_EQ(primitive.material_instance()->context->textures[0], texture("small.png"));
    EXPECT_TRUE(primitive.text_vertices().vertices.empty());

    kq::render_system::BaseFontsManager::set_current(nullptr);
    EXPECT_THROW(SimpleTrueTypeFontPrimitive(m_render_context, "courier", 18, 2), kq::Exception);
}

// Quads stand on the line of the alignment, snapped up to whole pixels,
// white, with the glyph's corners; the pen keeps its fraction.
TEST_F(SimpleTrueTypeFontPrimitiveTest, QuadsOfALine)
{
    SimpleTrueTypeFontPrimitive primitive(m_render_context, "courier", 18, 2);
    auto parameters = this->parameters();
    // 'b' 10.2, 'a' 7.5, space 3.25, 'z' (missing: the tab, 4), 'a'.
    primitive.draw_text(parameters, L"ba za", 200, 50, 0x12);
    const float width = 10.2f + 7.5f + 3.25f + 4.0f + 7.5f;
    const float x0 = (200 - width) * 0.5f;
    const auto& vertices = primitive.text_vertices().vertices;
    ASSERT_EQ(vertices.size(), 16u); // no quad for the space
    float pen = x0;
    const float advances[] = {10.2f, 7.5f + 3.25f, 4.0f, 7.5f};
    std::vector<float> expected_lefts;
    for (const float advance : advances) {
        expected_lefts.push_back(std::ceil(pen));
        pen += advance;
    }
    EXPECT_EQ(quad_lefts(primitive), expected_lefts);

    // The first quad: 'b', 6 x 24 standing on y = ceil((50 + 20) / 2) = 35.
    const float x = expected_lefts[0];
    const float corners[4][4] = {{x, 11, 0.5f, 0.125f}, {x + 6, 11, 0.5625f, 0.125f},
                                 {x + 6, 35, 0.5625f, 0.25f}, {x, 35, 0.5f, 0.25f}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(vertices[i].x, corners[i][0]) << i;
        EXPECT_EQ(vertices[i].y, corners[i][1]) << i;
        EXPECT_EQ(vertices[i].z, 0.0f);
        EXPECT_EQ(vertices[i].u, corners[i][2]) << i;
        EXPECT_EQ(vertices[i].v, corners[i][3]) << i;
        EXPECT_EQ(vertices[i].color, 0xFFFFFFFFu);
    }
    EXPECT_EQ(vertices[8].u, 0.75f); // the fallback glyph's corner
    EXPECT_EQ(primitive.text_vertices().indices,
              (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7, 8, 9, 10, 8, 10, 11, 12, 13, 14, 12, 14, 15}));

    // Every pass of the first effect draws the quads.
    const auto draws = m_device.indexed_draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].m_primitive_count, 8u);
    EXPECT_EQ(draws[0].m_vertex_count, 16u);
}

TEST_F(SimpleTrueTypeFontPrimitiveTest, PenFractionsAndRebuildEveryDraw)
{
    SimpleTrueTypeFontPrimitive primitive(m_render_context, "courier", 18, 2);
    auto parameters = this->parameters();
    // From 0: 'b' at 0, 'a' at ceil(10.2) = 11, the next at ceil(17.7) = 18.
    primitive.draw_text(parameters, L"baa", 200, 50, 0);
    EXPECT_EQ(quad_lefts(primitive), (std::vector<float>{0, 11, 18}));
    EXPECT_EQ(primitive.text_vertices().vertices[0].y, -24.0f); // no vertical flag: above the box

    const auto capacity = primitive.text_vertices().vertices.capacity();
    primitive.draw_text(parameters, L"ab", 200, 50, 0x09);
    EXPECT_EQ(quad_lefts(primitive), (std::vector<float>{0, 8}));
    EXPECT_EQ(primitive.text_vertices().vertices[2].y, 20.0f);
    EXPECT_EQ(primitive.text_vertices().vertices.capacity(), capacity);

    // The empty text draws nothing, but its passes still run.
    m_device.clear_calls();
    primitive.draw_text(parameters, L"", 200, 50, 0x09);
    EXPECT_TRUE(primitive.text_vertices().vertices.empty());
    EXPECT_TRUE(primitive.text_vertices().indices.empty());
    EXPECT_EQ(m_device.calls_starting_with("draw_user_primitives").size(), 2u);
}

// A draw takes at most 65535 vertices: a text keeps to the 16383 whole
// glyphs within them, so no glyph shows in part and no index wraps around.
TEST_F(SimpleTrueTypeFontPrimitiveTest, LongTextsDrawWholeGlyphsOnly)
{
    SimpleTrueTypeFontPrimitive primitive(m_render_context, "courier", 18, 2);
    auto parameters = this->parameters();
    for (const size_t glyphs : {size_t(16383), size_t(16384), size_t(16386), size_t(40000)}) {
        SCOPED_TRACE(glyphs);
        primitive.draw_text(parameters, std::wstring(glyphs, L'a'), 200, 50, 0x09);
        const auto& vertices = primitive.text_vertices().vertices;
        const auto& indices = primitive.text_vertices().indices;
        EXPECT_EQ(vertices.size(), 4u * 16383);
        ASSERT_EQ(indices.size(), 6u * 16383);
        EXPECT_EQ(indices[indices.size() - 6], 65528);
        EXPECT_EQ(indices.back(), 65531);

        const auto draws = m_device.indexed_draws();
        ASSERT_FALSE(draws.empty());
        const auto& draw = draws.back();
        EXPECT_EQ(draw.m_vertex_count, 4u * 16383);
        EXPECT_EQ(draw.m_primitive_count, 2u * 16383);
        // Each glyph's two triangles, and nothing of a glyph after them.
        ASSERT_EQ(draw.m_indices.size(), 3u * draw.m_primitive_count);
        for (size_t glyph = 0; glyph < draw.m_indices.size() / 6; ++glyph) {
            for (size_t k = 0; k < 6; ++k) {
                ASSERT_EQ(draw.m_indices[glyph * 6 + k] / 4, glyph) << k;
            }
        }
    }
}

TEST_F(SimpleTrueTypeFontPrimitiveTest, CloneSharesTheFontAndOwnsItsColours)
{
    SimpleTrueTypeFontPrimitive primitive(m_render_context, "courier", 18, 2);
    auto parameters = this->parameters();
    primitive.draw_text(parameters, L"ab", 200, 50, 0x09);
    const auto copy = primitive.clone();
    EXPECT_EQ(copy->font(), primitive.font());
    EXPECT_EQ(copy->material_instance()->material, primitive.material_instance()->material);
    EXPECT_NE(copy->material_instance()->context, primitive.material_instance()->context);
    EXPECT_EQ(copy->material_instance()->context->textures[0], texture("small.png"));
    EXPECT_TRUE(copy->text_vertices().vertices.empty());
    copy->material_instance()->context->color = kq::image::Color4<float>(1, 0, 0, 1);
    EXPECT_EQ(primitive.material_instance()->context->color.g, 1.0f);
}
