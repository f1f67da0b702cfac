/*
 * Tests KeyTrack in three instantiations: a matrix track with linear interpolation, and color and
 * bool tracks with discrete interpolation. Values<Track> supplies key values and expected results
 * for each, and the KeyTrackTyped fixture builds and queries tracks, so one typed test covers all
 * three. Results are compared byte for byte through same() and values_equal(). The tests cover
 * evaluation inside and outside the key range under hold, loop and ping_pong, periods that cannot
 * be used for wrapping, and an unknown repeat type. They also cover archives, including damaged
 * key counts and stored full times that the loader keeps until a key is added.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <boost/archive/archive_exception.hpp>

#include "kq/Exception.h"
#include "kq/image/Color4.h"
#include "kq/mathematics/DiscreteInterpolator.h"
#include "kq/mathematics/KeyTrack.h"
#include "kq/mathematics/LinearInterpolator.h"
#include "kq/mathematics/Matrix4x4.h"

#include "kq/kq/mathematics/ArchiveRoundTrip.h"
#include "support/AddressSpaceMargin.h"

using kq::image::Color4;
using kq::mathematics::DiscreteInterpolator;
using kq::mathematics::KeyTrack;
using kq::mathematics::KeyTrackRepeatType;
using kq::mathematics::LinearInterpolator;
using kq::mathematics::Matrix4x4;
using kq_test::ArchiveKind;

using MatrixTrack = KeyTrack<Matrix4x4<float>, LinearInterpolator<Matrix4x4<float>>>;
using ColorTrack = KeyTrack<Color4<float>, DiscreteInterpolator<Color4<float>>>;
using VisibilityTrack = KeyTrack<bool, DiscreteInterpolator<bool>>;

namespace {

constexpr KeyTrackRepeatType hold = KeyTrackRepeatType::hold;
constexpr KeyTrackRepeatType loop = KeyTrackRepeatType::loop;
constexpr KeyTrackRepeatType ping_pong = KeyTrackRepeatType::ping_pong;
// A repeat type value_at does not handle; tests place it on sides a query never reaches, and once
// on the side it does reach to trigger the unreachable exception.
const KeyTrackRepeatType invalid = static_cast<KeyTrackRepeatType>(7);

std::string describe(const Matrix4x4<float>& m)
{
    std::ostringstream out;
    for (float e : {m.e11, m.e12, m.e13, m.e14, m.e21, m.e22, m.e23, m.e24, m.e31, m.e32, m.e33, m.e34, m.e41, m.e42,
                    m.e43, m.e44}) {
        out << e << ' ';
    }
    return out.str();
}

std::string describe(const Color4<float>& c)
{
    std::ostringstream out;
    out << "(r " << c.r << ", g " << c.g << ", b " << c.b << ", a " << c.a << ")";
    return out.str();
}

std::string describe(bool b) { return b ? "true" : "false"; }

template <class T>
bool same(const T& a, const T& b)
{
    // Comparing raw bytes makes NaN equal to itself and tells 0.0f from -0.0f, which operator==
    // would not.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

template <class T>
::testing::AssertionResult values_equal(const T& actual, const T& expected)
{
    if (same(actual, expected)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << describe(actual) << " expected " << describe(expected);
}

// Per track type: three distinct key values, the value halfway between the
// first two (what the interpolator gives there), and the value without keys.
template <class Track>
struct Values;

template <>
struct Values<MatrixTrack>
{
    using T = Matrix4x4<float>;
    static T a() { return T(1.0f); }
    static T b() { return T(3.0f); }
    static T c() { return T(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16); }
    static T halfway_a_b() { return T(2.0f); }
    static T caller_value() { return T(9.0f); }
    static T without_keys() { return caller_value(); } // left as passed
};

template <>
struct Values<ColorTrack>
{
    using T = Color4<float>;
    static T a() { return T(1, 0, 0, 1); }
    static T b() { return T(0, 1, 0, 1); }
    static T c() { return T(0, 0, 1, 0.5f); }
    // The discrete interpolator keeps the earlier key until the next one, so halfway between A and
    // B still gives A.
    static T halfway_a_b() { return a(); }
    static T caller_value() { return T(0.5f, 0.5f, 0.5f, 0.5f); }
    // Unlike the matrix track, a keyless color or bool track sets the output, here to zero or
    // false.
    static T without_keys() { return T(0, 0, 0, 0); }
};

template <>
struct Values<VisibilityTrack>
{
    using T = bool;
    static T a() { return true; }
    static T b() { return false; }
    static T c() { return false; }
    static T halfway_a_b() { return a(); }
    static T caller_value() { return true; }
    static T without_keys() { return false; }
};

// The archive of a one-key track claiming `count` keys. The count is where
// the archives of no key and of one key first differ: a digit in text and
// XML, eight little-endian bytes in binary.
std::string with_claimed_count(const std::string& no_key, const std::string& one_key, ArchiveKind kind,
                               uint64_t count)
{
    // Both archives come from the same track apart from the one key, so the first differing byte
    // is the key count, e.g. "0" against "1" in text.
    const size_t at = size_t(std::mismatch(no_key.begin(), no_key.end(), one_key.begin(), one_key.end()).first
                             - no_key.begin());
    std::string patched = one_key;
    if (kind == ArchiveKind::binary) {
        // In binary the one-key count starts with the byte 1, its low byte.
        EXPECT_EQ(patched.at(at), '\1');
        std::memcpy(&patched[at], &count, sizeof count);
    } else {
        EXPECT_EQ(patched.at(at), '1');
        // The single digit becomes the full decimal count, e.g. 20000000, lengthening the archive.
        patched.replace(at, 1, std::to_string(count));
    }
    return patched;
}

template <class Track>
class KeyTrackTyped : public ::testing::Test
{
protected:
    using V = Values<Track>;
    using T = typename V::T;

    static T at(Track& track, float time)
    {
        // Starting from caller_value shows whether value_at writes the output at all, as the
        // keyless matrix case needs.
        T out = V::caller_value();
        track.value_at(out, time);
        return out;
    }

    // A at 10, B at 11, C at 12: full time 2.
    static Track three_keys(KeyTrackRepeatType front, KeyTrackRepeatType back)
    {
        Track track;
        track.add_key(V::a(), 10.0f);
        track.add_key(V::b(), 11.0f);
        track.add_key(V::c(), 12.0f);
        track.set_repeat_type_front(front);
        track.set_repeat_type_back(back);
        return track;
    }
};

using TrackTypes = ::testing::Types<MatrixTrack, ColorTrack, VisibilityTrack>;
TYPED_TEST_SUITE(KeyTrackTyped, TrackTypes);

} // namespace

TYPED_TEST(KeyTrackTyped, NewTrackIsEmptyAndHolds)
{
    using V = typename TestFixture::V;
    TypeParam track;
    EXPECT_TRUE(track.keys().empty());
    EXPECT_EQ(track.repeat_type_front(), hold);
    EXPECT_EQ(track.repeat_type_back(), hold);
    EXPECT_EQ(track.full_time(), 0.0f);
    EXPECT_TRUE(values_equal(TestFixture::at(track, 3.0f), V::without_keys()));

    // add_key returns the index of the new key, here 0.
    EXPECT_EQ(track.add_key(V::b(), 4.0f), 0);
    for (float time : {-100.0f, 4.0f, 100.0f}) {
        // With one key and hold on both sides, every time gives that key.
        EXPECT_TRUE(values_equal(TestFixture::at(track, time), V::b())) << time;
    }
}

TYPED_TEST(KeyTrackTyped, ValueBetweenKeysFollowsTheInterpolator)
{
    using V = typename TestFixture::V;
    TypeParam track;
    EXPECT_EQ(track.add_key(V::a(), 0.0f), 0);
    EXPECT_EQ(track.add_key(V::b(), 2.0f), 1);
    EXPECT_EQ(track.full_time(), 2.0f);
    EXPECT_TRUE(values_equal(TestFixture::at(track, 0.0f), V::a()));
    EXPECT_TRUE(values_equal(TestFixture::at(track, 1.0f), V::halfway_a_b()));
    EXPECT_TRUE(values_equal(TestFixture::at(track, 2.0f), V::b())); // no segment holds the last time
    // With hold on both sides, times before the first key give A and times after the last give B.
    EXPECT_TRUE(values_equal(TestFixture::at(track, -1.0f), V::a()));
    EXPECT_TRUE(values_equal(TestFixture::at(track, 3.0f), V::b()));
}

TYPED_TEST(KeyTrackTyped, RepeatTypesWrapTimesOutsideTheKeyRange)
{
    using V = typename TestFixture::V;
    struct Row
    {
        KeyTrackRepeatType front;
        KeyTrackRepeatType back;
        float query;
        float same_as; // a time inside the key range with the same value
    };
    // The side that a query does not reach has an invalid type: it must not matter.
    const Row rows[] = {
        {invalid, hold, 13.0f, 12.0f},
        {invalid, hold, 1000.0f, 12.0f},
        {invalid, loop, 13.0f, 11.0f},
        {invalid, loop, 14.0f, 10.0f},
        {invalid, loop, 12.0f, 12.0f},
        {invalid, loop, 12.5f, 10.5f},
        {invalid, loop, 16.5f, 10.5f},
        {invalid, ping_pong, 13.0f, 11.0f},
        {invalid, ping_pong, 13.5f, 10.5f}, // first period: mirrored about the last key
        {invalid, ping_pong, 12.5f, 11.5f},
        {invalid, ping_pong, 14.5f, 10.5f}, // second period: forwards again
        {invalid, ping_pong, 15.0f, 11.0f},
        {invalid, ping_pong, 16.5f, 11.5f}, // third period: mirrored again
        {hold, invalid, 9.0f, 10.0f},
        {hold, invalid, -1000.0f, 10.0f},
        {loop, invalid, 9.5f, 11.5f},
        {loop, invalid, 8.0f, 12.0f},
        {loop, invalid, 7.5f, 11.5f},
        {ping_pong, invalid, 9.5f, 10.5f}, // mirrored about the first key
        {ping_pong, invalid, 7.5f, 11.5f},
        {ping_pong, invalid, 5.5f, 10.5f},
        {invalid, invalid, 10.0f, 10.0f},
        {invalid, invalid, 11.75f, 11.75f},
    };
    // Worked loop case: the period is 12 - 10 = 2, so 16.5 is 6.5 past the first key, 0.5 after
    // removing whole periods, giving 10.5. Ping_pong mirrors alternate periods about the end, so
    // 13.5 maps to 12 - 1.5 = 10.5. Before the first key, loop maps 8.0 to the end of the range,
    // 12, not to 10.
    for (const Row& row : rows) {
        TypeParam track = TestFixture::three_keys(row.front, row.back);
        // Each result is compared with a hold-hold track at an in-range time, so the check works
        // for every value type alike.
        TypeParam reference = TestFixture::three_keys(hold, hold);
        EXPECT_TRUE(values_equal(TestFixture::at(track, row.query), TestFixture::at(reference, row.same_as)))
            << "front " << static_cast<int>(row.front) << " back " << static_cast<int>(row.back) << " at "
            << row.query;
    }

    // The references themselves: the mirrored queries land on the first and second segments.
    TypeParam reference = TestFixture::three_keys(hold, hold);
    // For the color and bool tracks this midpoint is A by the discrete interpolator; for the
    // matrix it is the element-wise average.
    EXPECT_TRUE(values_equal(TestFixture::at(reference, 10.5f), V::halfway_a_b()));
    EXPECT_TRUE(values_equal(TestFixture::at(reference, 12.0f), V::c()));
}

TYPED_TEST(KeyTrackTyped, KeysAtOneTimeGiveTheLastKeyUnlessHeld)
{
    using V = typename TestFixture::V;
    for (KeyTrackRepeatType type : {hold, loop, ping_pong}) {
        TypeParam track;
        track.add_key(V::a(), 5.0f);
        track.add_key(V::b(), 5.0f);
        track.set_repeat_type_front(type);
        track.set_repeat_type_back(type);
        EXPECT_EQ(track.full_time(), 0.0f);
        // With both keys at 5 the full time is 0: hold before the range gives the first key A,
        // while loop and ping_pong cannot wrap by a zero period and give the last key B.
        const auto before = type == hold ? V::a() : V::b();
        EXPECT_TRUE(values_equal(TestFixture::at(track, 4.0f), before)) << static_cast<int>(type);
        EXPECT_TRUE(values_equal(TestFixture::at(track, 5.0f), V::b())) << static_cast<int>(type);
        EXPECT_TRUE(values_equal(TestFixture::at(track, 6.0f), V::b())) << static_cast<int>(type);
    }
}

TYPED_TEST(KeyTrackTyped, UnusablePeriodsGiveTheLastKey)
{
    using V = typename TestFixture::V;
    const float infinity = std::numeric_limits<float>::infinity();
    struct Row
    {
        float first_time;
        float last_time;
        KeyTrackRepeatType type;
        float query;
    };
    const Row rows[] = {
        {0.0f, 1e-3f, loop, 1e7f},            // 1e10 periods: more than an integer holds
        {0.0f, 1e-3f, ping_pong, -1e7f},      //
        {0.0f, 2.0f, loop, infinity},         //
        {0.0f, 2.0f, ping_pong, -infinity},   //
        {-3e38f, 3e38f, loop, 3.4e38f},       // the full time overflows to infinity
        {2.0f, 0.0f, loop, -1.0f},            // keys out of order: negative full time
        {2.0f, 0.0f, ping_pong, 3.0f},        //
    };
    // Each row has two keys whose period cannot serve for wrapping, e.g. 1e7 / 1e-3 = 1e10 periods
    // or a full time of 0 - 2 = -2; the result must be the last key B.
    for (const Row& row : rows) {
        TypeParam track;
        track.add_key(V::a(), row.first_time);
        track.add_key(V::b(), row.last_time);
        track.set_repeat_type_front(row.type);
        track.set_repeat_type_back(row.type);
        EXPECT_TRUE(values_equal(TestFixture::at(track, row.query), V::b()))
            << row.first_time << ".." << row.last_time << " at " << row.query;
    }
    TypeParam track = TestFixture::three_keys(loop, loop);
    // A NaN query cannot be placed in the range or wrapped, and gives the last key C.
    EXPECT_TRUE(values_equal(TestFixture::at(track, std::numeric_limits<float>::quiet_NaN()), V::c()));

    // Keys out of order, so that a wrongly wrapped time would land inside a
    // segment (from A at the second key) instead of giving the last key C.
    struct OutOfOrder
    {
        float times[4];
        KeyTrackRepeatType type;
        float query;
    };
    const OutOfOrder out_of_order[] = {
        {{2.0f, 0.0f, 5.0f, 1.0f}, loop, -10.0f},      // full time -1
        {{0.0f, 1e6f, 1e9f, 1e-3f}, loop, 1e7f},       // 1e10 periods of 1e-3
        {{0.0f, 1e6f, 1e9f, 1e-3f}, ping_pong, 1e7f},  //
    };
    // The full time is the last added key's time minus the first's, whatever lies between, e.g. 1
    // - 2 = -1 for the first row.
    for (const OutOfOrder& row : out_of_order) {
        TypeParam shuffled;
        shuffled.add_key(V::b(), row.times[0]);
        shuffled.add_key(V::a(), row.times[1]);
        shuffled.add_key(V::b(), row.times[2]);
        shuffled.add_key(V::c(), row.times[3]);
        shuffled.set_repeat_type_front(row.type);
        shuffled.set_repeat_type_back(row.type);
        EXPECT_TRUE(values_equal(TestFixture::at(shuffled, row.query), V::c())) << row.times[0] << " at " << row.query;
    }
}

TYPED_TEST(KeyTrackTyped, UnknownRepeatTypeIsAnUnreachablePoint)
{
    using V = typename TestFixture::V;
    // Line numbers from the two throw sites, to show that front and back are checked in separate
    // places.
    int lines[2] = {0, 0};
    const std::pair<KeyTrackRepeatType, float> sides[] = {{invalid, 9.0f}, {invalid, 13.0f}};
    for (int side = 0; side < 2; ++side) {
        // The invalid type goes on the side the query reaches: before the first key at 9, after
        // the last key at 13.
        TypeParam track = side == 0 ? TestFixture::three_keys(invalid, hold) : TestFixture::three_keys(hold, invalid);
        typename TestFixture::T out = V::caller_value();
        try {
            track.value_at(out, sides[side].second);
            ADD_FAILURE() << "nothing thrown for side " << side;
        } catch (const kq::Exception& e) {
            const kq::ExceptionMessage& m = e.message();
            EXPECT_EQ(m.m_pattern, kq::unreachable_pattern);
            // The message holds three arguments: the source file, the line and the text.
            ASSERT_EQ(m.m_count, 3);
            EXPECT_NE(m.m_arguments[0].m_text.find("KeyTrack.h"), std::string::npos) << m.m_arguments[0].m_text;
            EXPECT_EQ(m.m_arguments[2].m_text, "Unknown KeyTrackRepeatType!");
            lines[side] = static_cast<int>(m.m_arguments[1].m_number);
        }
        // The throw happens before anything is written, so the output keeps its value and the keys
        // stay.
        EXPECT_TRUE(values_equal(out, V::caller_value()));
        EXPECT_EQ(track.keys().size(), 3u);
    }
    EXPECT_GT(lines[0], 0);
    EXPECT_NE(lines[0], lines[1]);
}

TYPED_TEST(KeyTrackTyped, RoundTripsThroughEveryArchiveKind)
{
    using V = typename TestFixture::V;
    TypeParam original = TestFixture::three_keys(ping_pong, loop);
    original.add_key(V::a(), 11.5f); // out of order on purpose: kept as added
    // The loaded track must agree both before full_time() has computed the cached full time and
    // after.
    for (bool valid : {false, true}) {
        if (valid) {
            original.full_time();
        }
        for (ArchiveKind kind : kq_test::all_archive_kinds) {
            TypeParam loaded;
            kq_test::load_archive(kq_test::save_archive(original, kind), kind, loaded);
            ASSERT_EQ(loaded.keys().size(), original.keys().size()) << kq_test::archive_kind_name(kind);
            for (size_t i = 0; i < original.keys().size(); ++i) {
                EXPECT_TRUE(values_equal(loaded.keys()[i].m_value, original.keys()[i].m_value));
                EXPECT_EQ(loaded.keys()[i].m_time, original.keys()[i].m_time);
            }
            EXPECT_EQ(loaded.repeat_type_front(), ping_pong);
            EXPECT_EQ(loaded.repeat_type_back(), loop);
            // The full time is the last added key minus the first: 11.5 - 10 = 1.5, so the
            // out-of-order key, not C at 12, decides it.
            EXPECT_EQ(loaded.full_time(), 1.5f);
        }
    }
}

// A damaged key count fails when the keys run out; it never sizes an
// allocation, whatever it claims.
TYPED_TEST(KeyTrackTyped, StoredKeyCountIsNotTrusted)
{
    using V = typename TestFixture::V;
    TypeParam no_key;
    no_key.set_repeat_type_back(loop);
    TypeParam one_key = no_key;
    one_key.add_key(V::c(), 0.25f);
    struct Case
    {
        uint64_t m_count;
        bool m_loads;
    };
    // Counts 0 and 1 match real archives; the large counts claim far more keys than the data
    // holds.
    const Case cases[] = {{0, true}, {1, true}, {20000000, false}, {0x7FFFFFFF, false}};
    for (ArchiveKind kind : kq_test::all_archive_kinds) {
        const std::string none = kq_test::save_archive(no_key, kind);
        const std::string one = kq_test::save_archive(one_key, kind);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kq_test::archive_kind_name(kind)) + ", " + std::to_string(c.m_count));
            // Count 0 uses the genuine empty archive; other counts are patched into the one-key
            // archive.
            const std::string data = c.m_count == 0 ? none : with_claimed_count(none, one, kind, c.m_count);
            TypeParam track;
            // The key added before loading must be replaced, so count 0 leaves the track empty.
            track.add_key(V::a(), 5.0f);
            const kq::test::AddressSpaceMargin margin(64u << 20);
            if (c.m_loads) {
                kq_test::load_archive(data, kind, track);
                ASSERT_EQ(track.keys().size(), c.m_count);
                if (c.m_count == 1) {
                    EXPECT_TRUE(values_equal(track.keys()[0].m_value, V::c()));
                }
                EXPECT_EQ(track.repeat_type_back(), loop);
            } else {
                // Loading runs out of data and throws a Boost archive_exception instead of
                // building a track.
                EXPECT_THROW(kq_test::load_archive(data, kind, track), boost::archive::archive_exception);
            }
        }
    }
}

TYPED_TEST(KeyTrackTyped, XmlFormHasTheFieldsInOrderAndKeysAtVersionOne)
{
    TypeParam track = TestFixture::three_keys(loop, ping_pong);
    // Computes the full time, so the XML holds m_full_time 2 and m_valid 1.
    track.full_time();
    const std::string xml = kq_test::save_archive(track, ArchiveKind::xml);
    size_t position = xml.find("<_this");
    ASSERT_NE(position, std::string::npos);
    // The fields must appear in this order; 1 and 2 are the stored numbers of loop and ping_pong,
    // set as front and back by three_keys(loop, ping_pong).
    for (const char* name : {"<m_keys", "<count>3<", "<item_version>1<", "<item", "<m_value", "<m_time>",
                             "</item>", "</m_keys>", "<m_repeat_type_front>1<", "<m_repeat_type_back>2<",
                             "<m_full_time>2", "<m_valid>1<"}) {
        const size_t found = xml.find(name, position);
        ASSERT_NE(found, std::string::npos) << name << " in\n" << xml;
        position = found;
    }
    // The first key element carries class information, including version 1 for the key type.
    const std::regex first_item("<item class_id=\"[0-9]+\" tracking_level=\"0\" version=\"1\">");
    EXPECT_TRUE(std::regex_search(xml, first_item)) << xml;
}

TYPED_TEST(KeyTrackTyped, StoredFullTimeIsTrustedUntilAKeyIsAdded)
{
    using V = typename TestFixture::V;
    TypeParam written;
    written.add_key(V::a(), 0.0f);
    written.add_key(V::b(), 2.0f);
    written.set_repeat_type_back(loop);
    written.full_time();
    const std::string xml = kq_test::save_archive(written, ArchiveKind::xml);
    const std::regex stored("<m_full_time>[^<]*</m_full_time>");
    ASSERT_TRUE(std::regex_search(xml, stored));

    // Stored 4 instead of 2: at 3 the track is still within its first period
    // and wraps to -1, before every key, where the last key answers.
    TypeParam loaded;
    kq_test::load_archive(std::regex_replace(xml, stored, "<m_full_time>4</m_full_time>"), ArchiveKind::xml, loaded);
    EXPECT_EQ(loaded.full_time(), 4.0f);
    EXPECT_TRUE(values_equal(TestFixture::at(loaded, 3.0f), V::b()));
    // Adding a key recomputes the full time from the keys: 2 - 0 = 2, so 3 now loops to 1, halfway
    // between A and B.
    loaded.add_key(V::b(), 2.0f);
    EXPECT_EQ(loaded.full_time(), 2.0f);
    EXPECT_TRUE(values_equal(TestFixture::at(loaded, 3.0f), V::halfway_a_b()));

    // A stored full time of no use for wrapping: the last key, as for keys at one time.
    for (const char* bad : {"0", "-2", "1e-30"}) {
        TypeParam track;
        kq_test::load_archive(
            std::regex_replace(xml, stored, std::string("<m_full_time>") + bad + "</m_full_time>"),
            ArchiveKind::xml, track);
        // With 1e-30 the query at 3 would be about 3e30 periods in, beyond what an integer holds,
        // so it too gives the last key.
        EXPECT_TRUE(values_equal(TestFixture::at(track, 3.0f), V::b())) << bad;
    }
}

TYPED_TEST(KeyTrackTyped, NonFiniteStoredFullTimeGivesTheLastKey)
{
    using V = typename TestFixture::V;
    TypeParam written;
    written.add_key(V::a(), 0.5f);
    written.add_key(V::b(), 2.75f);
    written.set_repeat_type_front(ping_pong);
    written.set_repeat_type_back(loop);
    // 2.75 - 0.5 = 2.25; calling full_time() here means the archive stores the computed value.
    ASSERT_EQ(written.full_time(), 2.25f);
    const std::string data = kq_test::save_archive(written, ArchiveKind::binary);
    char stored[4];
    const float full_time = 2.25f;
    std::memcpy(stored, &full_time, 4);
    // rfind takes the last occurrence, where the full time follows the keys; the key times 0.5 and
    // 2.75 have different bytes.
    const size_t at = data.rfind(std::string(stored, 4));
    ASSERT_NE(at, std::string::npos);

    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        std::string patched = data;
        std::memcpy(&patched[at], &bad, 4);
        TypeParam track;
        kq_test::load_archive(patched, ArchiveKind::binary, track);
        // Outside the range on either side, a NaN or infinite full time gives B; inside, at the
        // first key, A is still read normally.
        EXPECT_TRUE(values_equal(TestFixture::at(track, 4.0f), V::b())) << bad;
        EXPECT_TRUE(values_equal(TestFixture::at(track, -4.0f), V::b())) << bad;
        EXPECT_TRUE(values_equal(TestFixture::at(track, 0.5f), V::a())) << bad;
    }
}

TEST(KeyTrack, LinearInterpolationIsElementWise)
{
    MatrixTrack track;
    const Matrix4x4<float> from(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const Matrix4x4<float> to(4, 1, -2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 115);
    track.add_key(from, 1.0f);
    track.add_key(to, 5.0f);
    Matrix4x4<float> out;
    track.value_at(out, 2.0f);
    // At time 2 the track is a quarter of the way from 1 to 5, so e11 goes from 0 to 1, e13 from 2
    // to 1 and e44 from 15 to 40, while the elements that are equal in both keys stay as they are.
    EXPECT_TRUE(values_equal(out, Matrix4x4<float>(1, 1, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 40)));
}
