/*
 * Checks that make_text_vertex stores position and texture coordinates unchanged, packs the four
 * colour components into one 32-bit value with red in the lowest byte and alpha in the highest,
 * and places that colour at byte offset 12 and u at 16. It also checks how a component becomes a
 * byte: it is scaled, truncated toward zero, and refused with bad_numeric_cast if it cannot fit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include <boost/numeric/conversion/cast.hpp>

#include "kq/render_system/TextVertex.h"

using kq::render_system::make_text_vertex;
using kq::render_system::TextVertex;

TEST(TextVertex, PacksTheColourFromRedInTheLowestByte)
{
    // Arguments are x, y, z, u, v, then red, green, blue, alpha. Green 0.5 scales to 127.5 and
    // truncates to 127 (0x7F), so the value is 0xFF007FFF. On a little-endian machine bytes 12 to
    // 15 then read red, green, blue, alpha.
    const TextVertex vertex = make_text_vertex(1.5f, -2.0f, 0.25f, 0.125f, 0.75f, 1.0f, 0.5f, 0.0f, 1.0f);
    EXPECT_EQ(vertex.color, 0xFF007FFFu);
    uint8_t bytes[24];
    std::memcpy(bytes, &vertex, sizeof bytes);
    EXPECT_EQ(bytes[12], 255);
    EXPECT_EQ(bytes[13], 127);
    EXPECT_EQ(bytes[14], 0);
    EXPECT_EQ(bytes[15], 255);
    EXPECT_EQ(vertex.x, 1.5f);
    EXPECT_EQ(vertex.y, -2.0f);
    EXPECT_EQ(vertex.z, 0.25f);
    EXPECT_EQ(vertex.u, 0.125f);
    EXPECT_EQ(vertex.v, 0.75f);
    EXPECT_EQ(offsetof(TextVertex, color), 12u);
    EXPECT_EQ(offsetof(TextVertex, u), 16u);
}

TEST(TextVertex, TruncatesTowardZeroAndRefusesWhatAByteCannotHold)
{
    // Scaled values inside (-1, 256) truncate toward zero.
    EXPECT_EQ(make_text_vertex(0, 0, 0, 0, 0, -0.003f, 0.999f, 1.0039f, 0.0f).color, 0x00FFFE00u);
    // Scaled by 255, -0.004 gives -1.02 and 1.004 gives 256.02, both outside (-1, 256). NaN and
    // infinity fit no byte. Each value is tried as red (sixth argument) and as alpha (ninth).
    const float outside[] = {-0.004f, 1.004f, 2.0f, std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity()};
    for (const float component : outside) {
        EXPECT_THROW(make_text_vertex(0, 0, 0, 0, 0, component, 1, 1, 1), boost::numeric::bad_numeric_cast)
            << component;
        EXPECT_THROW(make_text_vertex(0, 0, 0, 0, 0, 1, 1, 1, component), boost::numeric::bad_numeric_cast)
            << component;
    }
}
