/*
 * Checks that Vector2<long> holds 32-bit integers whatever the width of long, that a float vector
 * scales by a scalar, and that Dimensions2 and Vector2 read each other's archives through the
 * round-trip helpers, in XML and in binary.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>

#include "kq/mathematics/Dimensions2.h"
#include "kq/mathematics/Vector2.h"

#include "kq/kq/mathematics/ArchiveRoundTrip.h"

using kq::mathematics::Dimensions2;
using kq::mathematics::Vector2;
using kq_test::ArchiveKind;

TEST(Vector2, IntegerVectorIsThirtyTwoBitsOnEveryPlatform)
{
    // Checked at compile time: two int32_t elements with no padding, whatever long is.
    static_assert(std::is_same_v<Vector2<long>::value_type, int32_t>);
    static_assert(sizeof(Vector2<long>) == 8);
    // 2147483647 is the int32_t maximum, so it must survive unchanged.
    const Vector2<long> v(-7, 2147483647);
    EXPECT_EQ(v.x, -7);
    EXPECT_EQ(v.y, 2147483647);
    const Vector2<long> zero;
    EXPECT_EQ(zero.x, 0);
    EXPECT_EQ(zero.y, 0);
}

TEST(Vector2, FloatVectorTimesFloatScalesBoth)
{
    const Vector2<float> v = Vector2<float>(1.5f, -4.0f) * 2.0f;
    EXPECT_EQ(v.x, 3.0f);
    EXPECT_EQ(v.y, -8.0f);
}

TEST(Vector2, DimensionsAndVectorShareTheirArchiveForm)
{
    // Width under "x", height under "y": either type reads the other's files.
    const Dimensions2<float> size(640.0f, 480.0f);
    Vector2<float> as_vector;
    // Saved as XML from a Dimensions2, loaded into a Vector2.
    kq_test::load_archive(kq_test::save_archive(size, ArchiveKind::xml), ArchiveKind::xml, as_vector);
    EXPECT_EQ(as_vector.x, 640.0f);
    EXPECT_EQ(as_vector.y, 480.0f);

    Dimensions2<float> as_size;
    // The other direction, in binary: saved from a Vector2, loaded into a Dimensions2.
    kq_test::load_archive(kq_test::save_archive(Vector2<float>(3.0f, 4.0f), ArchiveKind::binary),
                          ArchiveKind::binary, as_size);
    EXPECT_EQ(as_size.width, 3.0f);
    EXPECT_EQ(as_size.height, 4.0f);
}
