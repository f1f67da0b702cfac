#include <gtest/gtest.h>

#include "kq/graphics/VertexFormat.h"

using namespace kq::graphics;

TEST(VertexFormat, TextureSetsFillTheLowestFreeField)
{
    EXPECT_EQ(add_texture_coordinates(vf_position_color), vf_textured);
    EXPECT_EQ(vf_textured, 0x821u);
    EXPECT_EQ(add_texture_coordinates(0x821), 0x821u | (2u << 13));
    // A field counts as taken when any of its bits is set.
    EXPECT_EQ(add_texture_coordinates(0x21 | (1u << 11)), 0x21u | (1u << 11) | (2u << 13));

    uint32_t format = vf_position_color;
    uint32_t expected = vf_position_color;
    for (int i = 0; i < 7; ++i) {
        format = add_texture_coordinates(format);
        expected |= 2u << (10 + 3 * i);
    }
    EXPECT_EQ(format, expected);
    // The last field is one bit wide and cannot hold a set.
    EXPECT_EQ(add_texture_coordinates(format), format | vf_no_free_field);
}

TEST(VertexFormat, VertexSize)
{
    EXPECT_EQ(vertex_size(vf_textured), 24u);
    EXPECT_EQ(vertex_size(vf_position_color), 16u);
    EXPECT_EQ(vertex_size(add_texture_coordinates(vf_textured)), 32u);
    EXPECT_EQ(vertex_size(0x22), 0u);                      // another base code
    EXPECT_EQ(vertex_size(0x21 | (3u << 10)), 0u);        // another kind of set
    EXPECT_EQ(vertex_size(0x21 | (2u << 13)), 0u);        // a gap before the set
    EXPECT_EQ(vertex_size(vf_textured | vf_no_free_field), 0u);
}
