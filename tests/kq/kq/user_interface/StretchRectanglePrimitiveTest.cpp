/*
 * Checks that a stretch rectangle primitive, built from a 27 by 24 atlas patch at (186, 90) with
 * 13 by 12 borders and an optional centre piece, stays empty until rebuilt and then yields a 6 by
 * 6 vertex grid of 25 quads. Positions, texture coordinates and indices are read back and compared
 * with hand-worked numbers, and one render must issue a single indexed draw.
 */
#include <gtest/gtest.h>

#include "GeneratedUserInterfaceData.h"
#include "kq/render_system/RenderParameters.h"
#include "kq/user_interface/StretchRectanglePrimitive.h"

using namespace kq::user_interface;
using namespace kq::user_interface::testing;
using kq::mathematics::Vector2;

namespace {

using StretchRectanglePrimitiveTest = GeneratedUserInterfaceData;

// Reads one component across the six vertices of grid row 0, so component 0 gives the column x
// edges and 2 the column u coordinates.
std::vector<float> column(const std::vector<Corner>& vertices, size_t component)
{
    std::vector<float> result;
    for (size_t c = 0; c < 6; ++c) {
        result.push_back(vertices[c][component]);
    }
    return result;
}

// Reads one component down grid column 0, stepping six vertices per row, so component 1 gives the
// row y edges and 3 the row v coordinates.
std::vector<float> row(const std::vector<Corner>& vertices, size_t component)
{
    std::vector<float> result;
    for (size_t r = 0; r < 6; ++r) {
        result.push_back(vertices[6 * r][component]);
    }
    return result;
}

} // namespace

TEST_F(StretchRectanglePrimitiveTest, KeepsBordersAndCentreAndStretchesTheSpansBetween)
{
    struct Case
    {
        float width, height, centre_x, centre_y, x, y;
        std::vector<float> xs, ys, us, vs;
    };
    // Second case: width 101 at x 10 puts the centre piece at 10 + (101 - 9) / 2 = 56, so after
    // the half-pixel shift its edges land at 55.5 and 64.5, and its u runs 199.5 ± 4.5, from 195
    // to 204.
    const Case cases[] = {
        // The slider's track: no centre piece, the middle split in halves.
        {60, 24, 0, 0, 0, 0,
         {-0.5f, 12.5f, 29.5f, 29.5f, 46.5f, 59.5f}, {-0.5f, 11.5f, 11.5f, 11.5f, 11.5f, 23.5f},
         {186, 199, 199.5f, 199.5f, 200, 213}, {90, 102, 102, 102, 102, 114}},
        // A centre piece stays centred and keeps its size; the position offsets everything.
        {101, 50, 9, 6, 10, 20,
         {9.5f, 22.5f, 55.5f, 64.5f, 97.5f, 110.5f}, {19.5f, 31.5f, 41.5f, 47.5f, 57.5f, 69.5f},
         {186, 199, 195, 204, 200, 213}, {90, 102, 99, 105, 102, 114}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        StretchRectanglePrimitive patch(m_render_context, Vector2<float>(186, 90), Vector2<float>(27, 24),
                                        Vector2<float>(13, 12), Vector2<float>(c.centre_x, c.centre_y));
        EXPECT_TRUE(patch.primitive().vertices.empty());
        patch.set_size(c.width, c.height);
        patch.set_position(c.x, c.y);
        patch.rebuild();
        const std::vector<Corner> vertices = corners(patch.primitive());
        // Six columns times six rows; a zero-size centre piece makes the two middle edges
        // coincide, as the equal 29.5 entries show.
        ASSERT_EQ(vertices.size(), 36u);
        EXPECT_EQ(column(vertices, 0), c.xs);
        EXPECT_EQ(row(vertices, 1), c.ys);
        EXPECT_EQ(column(vertices, 2), c.us);
        EXPECT_EQ(row(vertices, 3), c.vs);
        // Row r, column c is vertex 6r + c.
        EXPECT_EQ(vertices[6 * 4 + 3][0], c.xs[3]);
        EXPECT_EQ(vertices[6 * 4 + 3][1], c.ys[4]);
        EXPECT_EQ(colors(patch.primitive()), std::vector<uint32_t>(36, 0xFFFFFFFFu));
    }
}

TEST_F(StretchRectanglePrimitiveTest, TwentyFiveQuadsColumnByColumn)
{
    StretchRectanglePrimitive patch(m_render_context, Vector2<float>(186, 90), Vector2<float>(27, 24),
                                    Vector2<float>(13, 12), Vector2<float>(0, 0));
    patch.set_size(60, 24);
    patch.rebuild();
    // A second rebuild replaces the geometry rather than appending to it, so the count stays at
    // 150.
    patch.rebuild();
    const auto& indices = patch.primitive().indices;
    ASSERT_EQ(indices.size(), 150u);
    // The first quad joins vertices 0 and 1 of row 0 with 6 and 7 below, as triangles 0-1-7 and
    // 0-7-6.
    EXPECT_EQ(std::vector<uint16_t>(indices.begin(), indices.begin() + 12),
              (std::vector<uint16_t>{0, 1, 7, 0, 7, 6, 6, 7, 13, 6, 13, 12}));
    // The second column starts after the five quads of the first.
    EXPECT_EQ(std::vector<uint16_t>(indices.begin() + 30, indices.begin() + 36),
              (std::vector<uint16_t>{1, 2, 8, 1, 8, 7}));
    EXPECT_EQ(std::vector<uint16_t>(indices.end() - 6, indices.end()),
              (std::vector<uint16_t>{28, 29, 35, 28, 35, 34}));

    kq::render_system::RenderParameters parameters;
    parameters.m_render_context = m_render_context.get();
    patch.render(parameters);
    ASSERT_EQ(m_device->indexed_draws().size(), 1u);
    // 50 triangles, two per quad, over all 36 vertices in one call.
    EXPECT_EQ(m_device->indexed_draws()[0].m_primitive_count, 50u);
    EXPECT_EQ(m_device->indexed_draws()[0].m_vertex_count, 36u);
}
