/*
 * Runs the same archive tests over seven value types. For each type a Sample specialization
 * supplies a value with distinct components, appends those components' raw bytes in the order the
 * archives store them, and lists the XML element names in that order. The typed tests save and
 * load through the ArchiveRoundTrip helpers and compare results by those packed bytes, so equality
 * is bit-exact rather than through the types' own comparisons. The binary layout and the XML
 * naming are both checked against the same per-type description.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "kq/image/Color4.h"
#include "kq/mathematics/Box2.h"
#include "kq/mathematics/Dimensions2.h"
#include "kq/mathematics/Matrix4x4.h"
#include "kq/mathematics/Vector2.h"
#include "kq/mathematics/Vector3.h"

#include "kq/kq/mathematics/ArchiveRoundTrip.h"

using kq::image::Color4;
using kq::mathematics::Box2;
using kq::mathematics::Dimensions2;
using kq::mathematics::Matrix4x4;
using kq::mathematics::Vector2;
using kq::mathematics::Vector3;
using kq_test::ArchiveKind;

namespace {

// Appends the raw four bytes of a 32-bit value, as a binary archive holds it.
template <class V>
void pack(std::string& bytes, V value)
{
    // Compilation stops if a component type is not four bytes wide, because the packed layout
    // assumes that width.
    static_assert(sizeof(V) == 4, "every archived component is 32 bits");
    char raw[4];
    // memcpy keeps the host byte order, the representation a binary archive writes.
    std::memcpy(raw, &value, 4);
    bytes.append(raw, 4);
}

// Per type: a sample with distinct components, its components packed in
// archive order, and its element names in archive order.
template <class T>
struct Sample;

template <>
struct Sample<Vector2<long>>
{
    // The first component lies close to the smallest 32-bit value, so a sign or width mistake
    // shows in the bytes.
    static Vector2<long> make() { return Vector2<long>(-2000000000, 123456789); }
    static void packed(std::string& s, const Vector2<long>& v)
    {
        pack(s, v.x);
        pack(s, v.y);
    }
    static std::vector<std::string> names() { return {"x", "y"}; }
};

template <>
struct Sample<Vector2<float>>
{
    static Vector2<float> make() { return Vector2<float>(0.1f, -3.25e7f); }
    static void packed(std::string& s, const Vector2<float>& v)
    {
        pack(s, v.x);
        pack(s, v.y);
    }
    static std::vector<std::string> names() { return {"x", "y"}; }
};

template <>
struct Sample<Vector3<float>>
{
    static Vector3<float> make() { return Vector3<float>(1.0f / 3.0f, -0.0625f, 1e-30f); }
    static void packed(std::string& s, const Vector3<float>& v)
    {
        pack(s, v.x);
        pack(s, v.y);
        pack(s, v.z);
    }
    static std::vector<std::string> names() { return {"x", "y", "z"}; }
};

template <>
struct Sample<Dimensions2<float>>
{
    static Dimensions2<float> make() { return Dimensions2<float>(1024.5f, 0.7f); }
    static void packed(std::string& s, const Dimensions2<float>& d)
    {
        pack(s, d.width);
        pack(s, d.height);
    }
    // The components are archived as x and y, not under the width and height member names.
    static std::vector<std::string> names() { return {"x", "y"}; }
};

template <>
struct Sample<Box2<long>>
{
    static Box2<long> make() { return Box2<long>(Vector2<long>(1, 2), Vector2<long>(3, 4)); }
    static void packed(std::string& s, const Box2<long>& b)
    {
        pack(s, b.min.x);
        pack(s, b.min.y);
        pack(s, b.max.x);
        pack(s, b.max.y);
    }
    // Nested value: the min element comes first and contains its own x and y, then max with its x
    // and y.
    static std::vector<std::string> names() { return {"min", "x", "y", "max", "x", "y"}; }
};

template <>
struct Sample<Matrix4x4<float>>
{
    static Matrix4x4<float> make()
    {
        return Matrix4x4<float>(1.5f, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, -13.25f, 14, 15, 0.1f);
    }
    static void packed(std::string& s, const Matrix4x4<float>& m)
    {
        for (float e : {m.e11, m.e12, m.e13, m.e14, m.e21, m.e22, m.e23, m.e24, m.e31, m.e32, m.e33, m.e34, m.e41,
                        m.e42, m.e43, m.e44}) {
            pack(s, e);
        }
    }
    static std::vector<std::string> names()
    {
        return {"e11", "e12", "e13", "e14", "e21", "e22", "e23", "e24",
                "e31", "e32", "e33", "e34", "e41", "e42", "e43", "e44"};
    }
};

template <>
struct Sample<Color4<float>>
{
    static Color4<float> make() { return Color4<float>(0.9f, 0.25f, 0.125f, 0.5f); }
    static void packed(std::string& s, const Color4<float>& c)
    {
        pack(s, c.r);
        pack(s, c.g);
        pack(s, c.b);
        pack(s, c.a);
    }
    static std::vector<std::string> names() { return {"r", "g", "b", "a"}; }
};

// Builds the bit pattern that both the round-trip and the binary-layout tests compare against.
template <class T>
std::string packed(const T& value)
{
    std::string bytes;
    Sample<T>::packed(bytes, value);
    return bytes;
}

template <class T>
class ValueTypeArchive : public ::testing::Test
{
};

using ValueTypes = ::testing::Types<Vector2<long>, Vector2<float>, Vector3<float>, Dimensions2<float>, Box2<long>,
                                    Matrix4x4<float>, Color4<float>>;
TYPED_TEST_SUITE(ValueTypeArchive, ValueTypes);

} // namespace

TYPED_TEST(ValueTypeArchive, RoundTripsExactlyThroughEveryArchiveKind)
{
    const TypeParam original = Sample<TypeParam>::make();
    for (ArchiveKind kind : kq_test::all_archive_kinds) {
        TypeParam loaded;
        // Text and XML archives must write floats with enough digits that the packed bytes match
        // after reading, e.g. for 1.0f / 3.0f or 1e-30f.
        kq_test::load_archive(kq_test::save_archive(original, kind), kind, loaded);
        EXPECT_EQ(packed(loaded), packed(original)) << kq_test::archive_kind_name(kind);
    }
}

TYPED_TEST(ValueTypeArchive, BinaryArchiveEndsWithFourBytesPerComponentInArchiveOrder)
{
    const TypeParam original = Sample<TypeParam>::make();
    const std::string expected = packed(original);
    // no_header leaves out the archive header; whatever class information still precedes the value
    // is skipped by comparing only the tail.
    const std::string data = kq_test::save_archive(original, ArchiveKind::binary, boost::archive::no_header);
    // Guards the substr below, which would otherwise throw for an archive shorter than the
    // expected bytes.
    ASSERT_GE(data.size(), expected.size());
    EXPECT_EQ(data.substr(data.size() - expected.size()), expected);
}

TYPED_TEST(ValueTypeArchive, XmlElementsFollowTheArchiveNames)
{
    const std::string xml = kq_test::save_archive(Sample<TypeParam>::make(), ArchiveKind::xml);
    // Searching from the _this element forward means each name must appear after the one before
    // it.
    size_t position = xml.find("<_this");
    ASSERT_NE(position, std::string::npos) << xml;
    for (const std::string& name : Sample<TypeParam>::names()) {
        const size_t next = xml.find("<" + name + ">", position);
        const size_t next_with_attributes = xml.find("<" + name + " ", position);
        // The first element of a class can carry attributes such as class_id, so both an opening
        // tag ending in > and one followed by a space count, whichever comes first.
        const size_t found = std::min(next, next_with_attributes);
        ASSERT_NE(found, std::string::npos) << name << " in\n" << xml;
        // Moving one past the match lets a repeated name, like the second x in Box2, be found
        // after the first.
        position = found + 1;
    }
    // Some element in the XML must carry class version 0.
    EXPECT_NE(xml.find("version=\"0\""), std::string::npos) << xml;
}

TYPED_TEST(ValueTypeArchive, ComponentsAreThirtyTwoBitsWide)
{
    const TypeParam value = Sample<TypeParam>::make();
    // Equal sizes mean the type holds nothing beyond its archived components, no padding or extra
    // members, e.g. 64 bytes for Matrix4x4<float> with its 16 floats.
    EXPECT_EQ(sizeof(TypeParam), packed(value).size());
}
