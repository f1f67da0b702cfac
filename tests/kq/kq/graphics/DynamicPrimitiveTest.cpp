/*
 * Tests DynamicPrimitive, which holds vertex and index vectors and turns them into one draw call
 * on its device. With indices it issues an indexed draw whose triangle count is the index count
 * divided by three. With no indices it issues a non-indexed draw. The vertex count is limited to
 * what a 16-bit count holds, and each vertex type gets its own class id.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RecordingGraphicsDevice.h"
#include "kq/graphics/DynamicPrimitive.h"
#include "kq/render_system/TextVertex.h"

using kq::graphics::DynamicPrimitive;
using kq::render_system::TextVertex;
using kq::test_support::RecordingGraphicsDevice;

namespace {

// A vertex type other than TextVertex, used only to get a second template instance.
struct OtherVertex
{
    float m_values[6];
};

// `glyphs` quads of four vertices and six indices each.
void fill_glyphs(DynamicPrimitive<TextVertex>& primitive, uint32_t glyphs)
{
    primitive.vertices.assign(size_t(glyphs) * 4, TextVertex{0, 0, 0, 0xFFFFFFFFu, 0, 0});
    primitive.indices.clear();
    for (uint32_t g = 0; g < glyphs; ++g) {
        // Glyph g uses vertices 4g to 4g+3 as two triangles that share first+1 and first+2; with
        // 16384 glyphs the last first is 65532.
        const auto first = uint16_t(4 * g);
        primitive.indices.insert(primitive.indices.end(), {first, uint16_t(first + 1), uint16_t(first + 2),
                                                           uint16_t(first + 2), uint16_t(first + 1),
                                                           uint16_t(first + 3)});
    }
}

} // namespace

TEST(DynamicPrimitive, DrawsIndexedTrianglesAndNothingWithoutIndices)
{
    struct Case
    {
        size_t m_vertices;
        size_t m_indices;
        std::string m_call;
    };
    // Seven indices still give two triangles because the leftover index is dropped, and three
    // indices with no vertices give one triangle over zero vertices.
    const std::vector<Case> cases = {
        {4, 6, "draw_indexed_user_primitives(0, 2, 4, indices, vertices, 0x821)"},
        {4, 7, "draw_indexed_user_primitives(0, 2, 4, indices, vertices, 0x821)"},
        {0, 0, "draw_user_primitives(0, 0, null, 0x821)"},
        // Vertices alone are not a list the device could read safely.
        {5, 0, "draw_user_primitives(0, 0, vertices, 0x821)"},
        {0, 3, "draw_indexed_user_primitives(0, 1, 0, indices, null, 0x821)"},
    };
    for (const Case& c : cases) {
        RecordingGraphicsDevice device;
        DynamicPrimitive<TextVertex> primitive(&device);
        primitive.vertices.resize(c.m_vertices);
        primitive.indices.assign(c.m_indices, 0);
        // draw returns 0 in every case, the empty one included.
        EXPECT_EQ(primitive.draw(), 0);
        EXPECT_EQ(device.calls(), (std::vector<std::string>{c.m_call})) << c.m_vertices << ", " << c.m_indices;
    }
}

// 16384 glyphs make 65536 vertices, one more than the 16-bit count holds:
// the draw keeps to the triangles inside 65535 vertices instead of passing 0.
TEST(DynamicPrimitive, VertexCountsBeyondSixteenBitsAreLimited)
{
    RecordingGraphicsDevice device;
    DynamicPrimitive<TextVertex> primitive(&device);
    // 16383 glyphs make 65532 vertices, and three copies of the last vertex bring the count to
    // exactly 65535 without adding indices.
    fill_glyphs(primitive, 16383);
    primitive.vertices.push_back(primitive.vertices.back());
    primitive.vertices.push_back(primitive.vertices.back());
    primitive.vertices.push_back(primitive.vertices.back()); // 65535 vertices: all fit
    primitive.draw();
    fill_glyphs(primitive, 16384);
    primitive.draw();
    const auto draws = device.indexed_draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].m_vertex_count, 65535u);
    EXPECT_EQ(draws[0].m_primitive_count, 2u * 16383);
    EXPECT_EQ(draws[1].m_vertex_count, 65535u);
    // Only the last glyph's second triangle uses vertex 65535, the first index past the limit, so
    // just that one of the 32768 triangles is dropped.
    EXPECT_EQ(draws[1].m_primitive_count, 2u * 16384 - 1);
    for (const uint16_t index : draws[1].m_indices) {
        ASSERT_LT(index, 65535u);
    }
}

TEST(DynamicPrimitive, EachVertexTypeHasItsOwnClassId)
{
    RecordingGraphicsDevice device;
    const DynamicPrimitive<TextVertex> text(&device);
    const DynamicPrimitive<OtherVertex> other(&device);
    // static_type_id differs for each instance of the template, so two vertex types give two ids,
    // and each object's type_id matches its own class.
    EXPECT_EQ(text.type_id(), DynamicPrimitive<TextVertex>::static_type_id());
    EXPECT_EQ(other.type_id(), DynamicPrimitive<OtherVertex>::static_type_id());
    EXPECT_NE(text.type_id(), other.type_id());
    EXPECT_EQ(text.device(), &device);
}
