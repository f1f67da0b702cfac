/*
 * Checks that make_textured_vertex, given x, y, a third coordinate, u, v and an RGBA colour in
 * floats, lays its fields out like the text vertex. The colour is packed into one 32-bit value
 * with red lowest and alpha highest, each component clamped to 0 to 255 by truncation.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <limits>

#include "kq/graphics/DynamicPrimitive.h"
#include "kq/render_system/TextVertex.h"
#include "kq/user_interface/TexturedVertex.h"

using kq::user_interface::make_textured_vertex;
using kq::user_interface::TexturedVertex;

TEST(TexturedVertex, KeepsTheVertexLayoutOfTextAndPacksRedLowest)
{
    const TexturedVertex vertex = make_textured_vertex(1.5f, -2.0f, 0.0f, 0.125f, 0.75f, 1.0f, 0.5f, 0.0f, 1.0f);
    uint8_t bytes[24];
    std::memcpy(bytes, &vertex, sizeof bytes);
    // The colour follows three floats, at byte 12; on a little-endian host its bytes read red,
    // green, blue, alpha, and 0.5 * 255 = 127.5 truncates to 127.
    EXPECT_EQ((std::vector<int>(bytes + 12, bytes + 16)), (std::vector<int>{255, 127, 0, 255}));
    EXPECT_EQ(vertex.x, 1.5f);
    EXPECT_EQ(vertex.y, -2.0f);
    EXPECT_EQ(vertex.u, 0.125f);
    EXPECT_EQ(vertex.v, 0.75f);
    EXPECT_EQ(offsetof(TexturedVertex, color), offsetof(kq::render_system::TextVertex, color));
    EXPECT_EQ(offsetof(TexturedVertex, u), offsetof(kq::render_system::TextVertex, u));
    // Same colours, same bytes as the text vertex.
    EXPECT_EQ(vertex.color, kq::render_system::make_text_vertex(0, 0, 0, 0, 0, 1.0f, 0.5f, 0.0f, 1.0f).color);
}

TEST(TexturedVertex, ClampsComponentsOutsideTheUnitRange)
{
    struct Case
    {
        float component;
        uint32_t byte;
    };
    // Truncation: 0.999 * 255 = 254.7 gives 254, and 0.004 * 255 = 1.02 gives 1; NaN ends at 0 and
    // infinity at 255.
    const Case cases[] = {
        {0.999f, 254}, {0.0039f, 0}, {0.004f, 1}, {1.0f, 255},
        {1.5f, 255},   {-0.2f, 0},   {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        EXPECT_EQ(make_textured_vertex(0, 0, 0, 0, 0, c.component, 0, 0, 0).color, c.byte);
        // The same component given as alpha lands in the top byte.
        EXPECT_EQ(make_textured_vertex(0, 0, 0, 0, 0, 0, 0, 0, c.component).color, c.byte << 24);
    }
}

TEST(TexturedVertex, ItsPrimitiveHasAClassIdOfItsOwn)
{
    using kq::graphics::DynamicPrimitive;
    EXPECT_NE(DynamicPrimitive<TexturedVertex>::static_type_id(),
              DynamicPrimitive<kq::render_system::TextVertex>::static_type_id());
    EXPECT_EQ(DynamicPrimitive<TexturedVertex>(nullptr).type_id(), DynamicPrimitive<TexturedVertex>::static_type_id());
}
