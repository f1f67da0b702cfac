/*
 * Tests Color4<float>, whose memory holds blue, green, red and alpha in that order, while its
 * members and archives use the names r, g, b and a. memory_of copies the raw bytes out so the
 * tests can see that order, and the last test checks that add and multiply work per component.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kq/image/Color4.h"

#include "kq/kq/mathematics/ArchiveRoundTrip.h"

using Color = kq::image::Color4<float>;
using kq_test::ArchiveKind;

namespace {

// A plain array that memcpy can fill with the colour's bytes.
struct Floats
{
    float f[4];
};

Floats memory_of(const Color& c)
{
    // The copy below is exactly the colour's size only while Color4<float> has no padding and no
    // other members.
    static_assert(sizeof(Color) == 4 * sizeof(float), "four packed floats");
    Floats out;
    std::memcpy(out.f, &c, sizeof(out.f));
    return out;
}

} // namespace

TEST(Color4, MemoryIsBlueGreenRedAlpha)
{
    const Floats m = memory_of(Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(m.f[0], 0.3f); // blue
    EXPECT_EQ(m.f[1], 0.2f); // green
    EXPECT_EQ(m.f[2], 0.1f); // red
    EXPECT_EQ(m.f[3], 0.4f); // alpha
    const Floats zero = memory_of(Color());
    for (float v : zero.f) {
        EXPECT_EQ(v, 0.0f);
    }
}

// Archives match fields by name, so <r>1</r> sets red, which lies in the third float.
TEST(Color4, ArchivedRedLandsInTheThirdFloat)
{
    // As another program would have written it: red only, full alpha.
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
                            "<!DOCTYPE boost_serialization>\n"
                            "<boost_serialization signature=\"serialization::archive\" version=\"5\">\n"
                            "<_this class_id=\"0\" tracking_level=\"0\" version=\"0\">\n"
                            "<r>1</r><g>0</g><b>0</b><a>1</a>\n"
                            "</_this>\n"
                            "</boost_serialization>\n";
    Color read;
    kq_test::load_archive(xml, ArchiveKind::xml, read);
    const Floats m = memory_of(read);
    EXPECT_EQ(m.f[0], 0.0f);
    EXPECT_EQ(m.f[1], 0.0f);
    EXPECT_EQ(m.f[2], 1.0f);
    EXPECT_EQ(m.f[3], 1.0f);

    // Writing puts the third float first.
    const std::string written = kq_test::save_archive(read, ArchiveKind::xml);
    EXPECT_NE(written.find("<r>1.0"), std::string::npos) << written;
    EXPECT_LT(written.find("<r>"), written.find("<g>"));
    EXPECT_LT(written.find("<g>"), written.find("<b>"));
    EXPECT_LT(written.find("<b>"), written.find("<a>"));
}

TEST(Color4, SumAndProductAreComponentWise)
{
    const Color x(0.5f, 0.25f, 1.0f, 0.75f);
    const Color y(2.0f, 0.5f, 0.0f, 1.5f);
    // Worked sums: 0.5 + 2.0 = 2.5 and, for alpha, 0.75 + 1.5 = 2.25, which is kept above 1. Every
    // value is exact in binary floating point, so EXPECT_EQ is enough.
    const Color sum = Color::add(x, y);
    EXPECT_EQ(sum.r, 2.5f);
    EXPECT_EQ(sum.g, 0.75f);
    EXPECT_EQ(sum.b, 1.0f);
    EXPECT_EQ(sum.a, 2.25f); // not clamped
    // Worked products: 0.25 * 0.5 = 0.125 and 0.75 * 1.5 = 1.125.
    const Color product = Color::multiply(x, y);
    EXPECT_EQ(product.r, 1.0f);
    EXPECT_EQ(product.g, 0.125f);
    EXPECT_EQ(product.b, 0.0f);
    EXPECT_EQ(product.a, 1.125f);
}
