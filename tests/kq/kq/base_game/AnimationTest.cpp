/*
 * Checks `Animation` by building animations in memory with the fixture helpers and then reading
 * them back or querying them. The tests cover delay-adjusted timing of markers, duration and track
 * time, and lookup of tracks by hyphen-joined full names. They also cover binary and XML round
 * trips, and the refusal of damaged binary files: bad counts, trees that are not trees, bad class
 * ids and cut files. The last tests check class export registration, sound playback between two
 * times and loading through `get_layered_animation`. The `expect_same_*` helpers compare loaded
 * trees field by field, including each track's parent pointer, so a load must rebuild the links as
 * well as the values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <boost/archive/archive_exception.hpp>
#include <boost/serialization/extended_type_info.hpp>
#include <boost/serialization/singleton.hpp>
#include <boost/serialization/type_info_implementation.hpp>

#include "AnimationFixtures.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/AnimationResourceContext.h"
#include "kq/base_game/EffectSounds.h"
#include "kq/base_game/GameResourceTypes.h"
#include "kq/base_game/HierarchyAnimationTrack.h"
#include "kq/base_game/HierarchyTrackLoad.h"
#include "kq/kq/mathematics/ArchiveRoundTrip.h"
#include "support/AddressSpaceMargin.h"

using kq::base_game::Animation;
using kq::base_game::get_layered_animation;
using kq::base_game::testing::AnimationFiles;
using kq::base_game::testing::Color;
using kq::base_game::testing::make_track;
using kq::base_game::testing::Matrix;
using kq::base_game::testing::scaling;
using kq::base_game::testing::Track;
using kq::base_game::testing::TrackPtr;
using kq::base_game::testing::translation;
using kq_test::ArchiveKind;
using Entries = std::vector<std::string>;

namespace {

// Delays (1, 2) and (5, 1); a marker at 3 and one at a delay's start; the
// longest track lasts 6.
Animation delayed_animation(float factor)
{
    Animation animation;
    // Each pair is a start on the track clock and a length; the tests show the length scaled by
    // `m_delay_factor`, so factor 0.5 turns these into 1 and 0.5.
    animation.m_delays = {{1.0f, 2.0f}, {5.0f, 1.0f}};
    animation.m_delay_factor = factor;
    animation.add_marker(3.0f, "three");
    animation.add_marker(1.0f, "at_delay");
    animation.add_marker(4.0f, "three"); // a second of one name never counts
    // The "long" track sets the undelayed length, 6, that `duration` then extends by the scaled
    // delays.
    animation.m_tracks = {make_track("short", 2.0f), make_track("long", 6.0f)};
    return animation;
}

// body (translated, looped) with arm at 0.5 and an unnamed child at 0; arm
// with hand at 1.25; a second top-level track without children; every kind
// of collection filled.
Animation full_animation()
{
    Animation animation;
    // Drops the "default" marker a new animation starts with, so the round trips can show that
    // loaded markers replace it.
    animation.m_markers.clear();
    animation.add_marker(0.5f, "appear");
    animation.add_marker(2.0f, "default_end");
    animation.m_delays = {{1.0f, 0.25f}};
    animation.m_delay_factor = 0.75f;
    animation.m_sounds = {{0.0f, "click.ogg"}, {1.5f, "chime.ogg"}};

    TrackPtr body = make_track("body", 2.0f);
    body->m_transformation.add_key(translation(10, 20), 0.0f);
    body->m_transformation.add_key(translation(30, 20), 2.0f);
    // At 1.0 this key stays inside the track's 2.0 length, so `m_own_life_time` stays 2, which the
    // XML check expects.
    body->add_diffuse_key(Color(1, 0.5f, 0.25f, 0.125f), 1.0f);
    body->m_ambient_color.add_key(Color(0.1f, 0.2f, 0.3f, 0.4f), 0.5f);
    body->m_visibility.add_key(true, 0.0f);
    body->m_pivot_offset = kq::mathematics::Vector2<float>(3.5f, -4.5f);
    body->m_dimensions = kq::mathematics::Dimensions2<float>(64.0f, 32.0f);
    body->m_is_loopped = true;
    TrackPtr arm = make_track("arm", 1.0f);
    arm->m_transformation.add_key(scaling(2.0f), 0.25f);
    TrackPtr hand = make_track("hand", 0.5f);
    hand->m_visibility.add_key(true, 0.25f);
    arm->add_child(hand, 1.25f);
    body->add_child(arm, 0.5f);
    // An unnamed child gives a full name with an empty part, so empty names are also carried
    // through the round trips.
    body->add_child(make_track(""), 0.0f);
    // "body" comes first so that the loaded `m_tracks[0]` is the tree the lookup checks walk.
    animation.m_tracks = {body, make_track("shadow", 1.0f)};
    return animation;
}

template <class Key>
void expect_same_keys(const std::vector<Key>& actual, const std::vector<Key>& expected,
                      const std::function<bool(const Key&, const Key&)>& same_value)
{
    // ASSERT returns from this helper only, and it does so before the loop could index past the
    // shorter vector.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].m_time, expected[i].m_time);
        EXPECT_TRUE(same_value(actual[i], expected[i])) << "key " << i;
    }
}

template <class Key>
bool same_matrix(const Key& a, const Key& b)
{
    // Byte comparison requires the loaded matrix to hold exactly the written bits, with no
    // tolerance.
    return std::memcmp(&a.m_value, &b.m_value, sizeof a.m_value) == 0;
}

template <class Key>
bool same_color(const Key& a, const Key& b)
{
    // Exact float equality on every channel, because serialization must not round the colour
    // values.
    return a.m_value.r == b.m_value.r && a.m_value.g == b.m_value.g && a.m_value.b == b.m_value.b &&
           a.m_value.a == b.m_value.a;
}

template <class Key>
bool same_flag(const Key& a, const Key& b)
{
    return a.m_value == b.m_value;
}

// The same tree, with each loaded track's parent pointing at its loaded parent.
void expect_same_track(const Track& actual, const Track& expected, const Track* actual_parent)
{
    SCOPED_TRACE("track \"" + expected.m_name + "\"");
    EXPECT_EQ(actual.m_name, expected.m_name);
    // The expected parent is the loaded parent passed in by the caller, or nullptr for a top-level
    // track, so the loader must rebuild back-links and not only children.
    EXPECT_EQ(actual.m_parent, actual_parent);
    using MatrixKey = Track::TransformTrack::key_type;
    using ColorKey = Track::ColorTrack::key_type;
    using FlagKey = Track::VisibilityTrack::key_type;
    expect_same_keys<MatrixKey>(actual.m_transformation.keys(), expected.m_transformation.keys(),
                                same_matrix<MatrixKey>);
    expect_same_keys<ColorKey>(actual.m_diffuse_color.keys(), expected.m_diffuse_color.keys(), same_color<ColorKey>);
    expect_same_keys<ColorKey>(actual.m_ambient_color.keys(), expected.m_ambient_color.keys(), same_color<ColorKey>);
    expect_same_keys<FlagKey>(actual.m_visibility.keys(), expected.m_visibility.keys(), same_flag<FlagKey>);
    EXPECT_EQ(actual.m_pivot_offset.x, expected.m_pivot_offset.x);
    EXPECT_EQ(actual.m_pivot_offset.y, expected.m_pivot_offset.y);
    EXPECT_EQ(actual.m_dimensions.width, expected.m_dimensions.width);
    EXPECT_EQ(actual.m_dimensions.height, expected.m_dimensions.height);
    EXPECT_EQ(actual.m_own_life_time, expected.m_own_life_time);
    EXPECT_EQ(actual.m_is_loopped, expected.m_is_loopped);
    // Stops this track's check on a count mismatch before the loop indexes the children.
    ASSERT_EQ(actual.child_count(), expected.child_count());
    for (size_t i = 0; i < actual.m_tracks.size(); ++i) {
        // `second` is the child's time offset within its parent.
        EXPECT_EQ(actual.m_tracks[i].second, expected.m_tracks[i].second);
        expect_same_track(*actual.m_tracks[i].first, *expected.m_tracks[i].first, &actual);
    }
}

void expect_same_animation(const Animation& actual, const Animation& expected)
{
    // Markers are compared as a whole, so a loaded animation must not keep its constructor's
    // default marker beside the file's markers.
    EXPECT_EQ(actual.m_markers, expected.m_markers);
    EXPECT_EQ(actual.m_delays, expected.m_delays);
    EXPECT_EQ(actual.m_delay_factor, expected.m_delay_factor);
    EXPECT_EQ(actual.m_sounds, expected.m_sounds);
    ASSERT_EQ(actual.m_tracks.size(), expected.m_tracks.size());
    for (size_t i = 0; i < actual.m_tracks.size(); ++i) {
        expect_same_track(*actual.m_tracks[i], *expected.m_tracks[i], nullptr);
    }
}

// A track archived by value after another, which writes the descriptions of
// the classes first: a child added to the second changes its count and adds
// its item, nothing else.
struct TrackAfterAnother
{
    Track m_first;
    Track m_parent;

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        // The order matters: `m_first` is written first, so the class descriptions sit before
        // `m_parent` and do not shift when `m_parent` gains a child.
        archive& boost::serialization::make_nvp("m_first", m_first);
        archive& boost::serialization::make_nvp("m_parent", m_parent);
    }
};

} // namespace

TEST(Animation, NewOneHasTheDefaultMarkerAndNoLength)
{
    const Animation animation;
    // A new animation has one marker, "default" at 0, and no tracks, so its duration is 0.
    EXPECT_EQ(animation.m_markers, (std::vector<Animation::Marker>{{0.0f, "default"}}));
    EXPECT_EQ(animation.m_delay_factor, 1.0f);
    EXPECT_EQ(animation.duration(), 0.0f);
    EXPECT_TRUE(animation.has_marker("default"));
    EXPECT_FALSE(animation.has_marker("appear"));
    // An unknown marker reads as time 0, not as an error.
    EXPECT_EQ(animation.marker_time("appear"), 0.0f);
    // Even a marker's name finds no track; tracks and markers are looked up separately.
    EXPECT_FALSE(animation.find_track("default"));
    EXPECT_EQ(animation.type_id(), Animation::static_type_id());
}

TEST(Animation, DelaysLengthenMarkersAndDurationAndHoldTheTrackTime)
{
    struct Case
    {
        float m_factor;
        float m_three;    // marker_time("three")
        float m_at_delay; // a marker on a delay's start comes after it
        float m_missing;  // no marker: counted from 0
        float m_duration;
        std::vector<std::pair<float, float>> m_track_times; // playing time -> track time
    };
    // With factor 1, "three" at 3 is pushed by the delay at 1 (length 2) to 5; "at_delay" at 1
    // also moves to 3; duration is 6 + 2 + 1 = 9. Playing times 1 to 3 hold track time 1, then 6.5
    // maps to 4.5, and 7 to 8 holds 5. With factor 0.5 the delays last 1 and 0.5, giving 4, 2 and
    // 7.5.
    const Case cases[] = {
        {1.0f, 5.0f, 3.0f, 0.0f, 9.0f,
         {{0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}, {2.0f, 1.0f}, {3.0f, 1.0f}, {4.0f, 2.0f}, {6.5f, 4.5f},
          {7.0f, 5.0f}, {8.0f, 5.0f}, {9.0f, 6.0f}}},
        {0.5f, 4.0f, 2.0f, 0.0f, 7.5f,
         {{1.5f, 1.0f}, {2.0f, 1.0f}, {2.5f, 1.5f}, {5.25f, 4.25f}, {6.0f, 5.0f}, {6.5f, 5.0f}, {7.5f, 6.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("factor " + std::to_string(c.m_factor));
        const Animation animation = delayed_animation(c.m_factor);
        EXPECT_EQ(animation.marker_time("three"), c.m_three);
        EXPECT_EQ(animation.marker_time("at_delay"), c.m_at_delay);
        EXPECT_EQ(animation.marker_time("missing"), c.m_missing);
        EXPECT_EQ(animation.duration(), c.m_duration);
        // Each pair maps a playing time through `to_track_time`; inside a delay the track time
        // stays at the delay's start.
        for (const auto& [playing, track] : c.m_track_times) {
            EXPECT_EQ(animation.to_track_time(playing), track) << "at " << playing;
        }
    }
}

TEST(Animation, TracksAreFoundByTheirFullNames)
{
    // a > b > c, and an unnamed top-level track > d > e.
    Animation animation;
    TrackPtr a = make_track("a");
    TrackPtr b = make_track("b");
    TrackPtr c = make_track("c");
    b->add_child(c, 0.0f);
    a->add_child(b, 0.0f);
    TrackPtr unnamed = make_track("");
    TrackPtr d = make_track("d");
    TrackPtr e = make_track("e");
    d->add_child(e, 0.0f);
    unnamed->add_child(d, 0.0f);
    animation.m_tracks = {a, unnamed};

    // A full name is the track's own name followed by each ancestor's, joined by '-', leaf first.
    // So "b" alone finds nothing, and a child of the unnamed root ends in '-', as in "e-d-".
    const struct
    {
        const char* m_name;
        TrackPtr m_found;
    } cases[] = {{"a", a},       {"b-a", b},     {"b", nullptr},   {"c-b-a", c}, {"c-b", nullptr},
                 {"", unnamed},  {"d-", nullptr}, {"d", nullptr},  {"e-d-", e},  {"x", nullptr}};
    for (const auto& entry : cases) {
        EXPECT_EQ(animation.find_track(entry.m_name), entry.m_found) << entry.m_name;
    }
    EXPECT_EQ(c->full_name(), "c-b-a");
    EXPECT_EQ(e->full_name(), "e-d-");
    EXPECT_EQ(a->child(0), b);
    // An index out of range, negative included, yields an empty pointer rather than failing.
    EXPECT_FALSE(a->child(1));
    EXPECT_FALSE(a->child(-1));
}

TEST(Animation, LifeTimesAndDiffuseKeys)
{
    TrackPtr track = make_track("t", 1.0f);
    // A key later than the current life time (1) raises it to the key's time, here 2.
    track->add_diffuse_key(Color(1, 1, 1, 0), 2.0f);
    EXPECT_EQ(track->m_own_life_time, 2.0f);
    track->m_own_life_time = 3.0f;
    // A key at 2.5 before the life time of 3 leaves it unchanged; keys only lengthen.
    track->add_diffuse_key(Color(1, 1, 1, 1), 2.5f);
    EXPECT_EQ(track->m_own_life_time, 3.0f);
    EXPECT_EQ(track->m_diffuse_color.keys().size(), 3u); // the constructor's key at -1 and two

    // A child's offset does not lengthen its parent.
    track->add_child(make_track("child", 5.0f), 10.0f);
    // `life_time` is the larger of the own life time (3) and the child's (5), ignoring the child's
    // offset of 10.
    EXPECT_EQ(track->life_time(), 5.0f);
    Animation animation;
    animation.m_tracks = {make_track("other", 4.0f), track};
    // The duration is the longest top-level life time, 5 over 4, with no delays to add.
    EXPECT_EQ(animation.duration(), 5.0f);
}

TEST(Animation, BinaryFileRoundTripKeepsTheTreeAndOnlyTheFileMarkers)
{
    Animation written = full_animation();
    const std::string file = kq::base_game::testing::binary_file(written);
    // The binary form carries the Boost archive signature string.
    EXPECT_NE(file.find("serialization::archive"), std::string::npos);

    Animation loaded;
    std::istringstream in(file, std::ios::binary);
    loaded.load(in);
    expect_same_animation(loaded, written);
    // The file's markers replace the default one instead of being added to it.
    EXPECT_FALSE(loaded.has_marker("default"));
    // Lookup works on the loaded tree, which shows that parent pointers were rebuilt in the right
    // order.
    EXPECT_EQ(loaded.find_track("hand-arm-body"), loaded.m_tracks[0]->child(0)->child(0));

    // Loading again replaces every collection.
    std::istringstream again(file, std::ios::binary);
    // A second load into the same object must not append to what the first load read.
    loaded.load(again);
    expect_same_animation(loaded, written);
}

// The XML form is only written (as the type "rt_xml_layered_animation");
// its body reads back through an XML archive.
TEST(Animation, XmlFormRoundTripsThroughTheArchiveBody)
{
    Animation written = full_animation();
    // The id's resource type selects the XML form for `save`.
    written.set_id(kq::resource_manager::ResourceID(kq::base_game::rt_xml_layered_animation_id(), "a.xml", 0));
    std::ostringstream out;
    written.save(out);
    const std::string xml = out.str();
    // The output must begin with the XML declaration.
    ASSERT_EQ(xml.compare(0, 5, "<?xml"), 0) << xml;

    // Each element is searched from where the previous one was found, so the loop checks the order
    // in which members are written as well as their presence.
    size_t position = xml.find("<_this");
    for (const char* element : {"<Base", "<m_tracks", "<count>2<", "<item", "<m_tracks", "<count>2<", "<first",
                                "<second>5.000000000e-01<", "<m_parent", "<m_name>body<", "<m_transformation",
                                "<m_diffuse_color", "<m_ambient_color", "<m_visibility", "<m_own_life_time>2.000000000e+00<",
                                "<m_is_loopped>1<", "<m_pivot_offset", "<x>3.500000000e+00<", "<y>-4.500000000e+00<", "<m_dimensions",
                                "<x>6.400000000e+01<", "</item>", "<m_markers", "<first>5.000000000e-01<", "<second>appear<", "<m_delays",
                                "<m_delay_factor>7.500000000e-01<", "<m_sounds", "<second>chime.ogg<", "</_this>"}) {
        ASSERT_NE(position, std::string::npos);
        const size_t found = xml.find(element, position);
        ASSERT_NE(found, std::string::npos) << element << " after " << position << " in\n" << xml;
        position = found;
    }

    Animation loaded;
    // The body is read back through a Boost XML archive, not through `load`.
    kq_test::load_archive(xml, ArchiveKind::xml, loaded);
    expect_same_animation(loaded, written);

    // Files are always read as the binary form, whose reader runs out of data
    // on the first string length it takes from the text.
    std::istringstream in(xml);
    EXPECT_THROW(loaded.load(in), std::exception);
}

// A damaged count fails when its items run out; it never sizes an allocation.
// A track's children are read from tracks archived by value: in a file, the
// library drops a track whose body fails half-read without handing it to an
// owner.
TEST(Animation, StoredCountsAreNotTrusted)
{
    struct Case
    {
        const char* m_collection;
        std::string m_without; // every other collection empty, so the data differ in this one only
        std::string m_with_one;
        // Reads the data; with `check`, also that the one item was read.
        std::function<void(const std::string&, bool)> m_read;
    };
    // Both strings come from the same animation with its markers cleared, once before and once
    // after one item is added, so they differ only in that collection.
    const auto file_case = [](const char* collection, const std::function<void(Animation&)>& add_one) {
        auto animation = std::make_shared<Animation>();
        animation->m_markers.clear();
        const std::string without = kq::base_game::testing::binary_file(*animation);
        add_one(*animation);
        const std::string with_one = kq::base_game::testing::binary_file(*animation);
        // The lambda keeps the shared animation alive, so the check compares against the one-item
        // version.
        return Case{collection, without, with_one, [animation](const std::string& data, bool check) {
                        Animation loaded;
                        std::istringstream in(data, std::ios::binary);
                        loaded.load(in);
                        if (check) {
                            expect_same_animation(loaded, *animation);
                        }
                    }};
    };
    TrackAfterAnother tracks;
    // The childless form is saved before the child is added, giving the "without" data for the
    // children case.
    const std::string childless = kq_test::save_archive(tracks, ArchiveKind::binary);
    tracks.m_parent.add_child(make_track("c", 1.0f), 0.5f);
    const Case cases[] = {
        file_case("tracks", [](Animation& a) { a.m_tracks.push_back(make_track("t", 1.0f)); }),
        file_case("markers", [](Animation& a) { a.add_marker(1.0f, "m"); }),
        file_case("delays", [](Animation& a) { a.m_delays.emplace_back(1.0f, 2.0f); }),
        file_case("sounds", [](Animation& a) { a.m_sounds.emplace_back(1.0f, "s"); }),
        {"children", childless, kq_test::save_archive(tracks, ArchiveKind::binary),
         [](const std::string& data, bool check) {
             TrackAfterAnother loaded;
             kq_test::load_archive(data, ArchiveKind::binary, loaded);
             if (check) {
                 ASSERT_EQ(loaded.m_parent.child_count(), 1u);
                 EXPECT_EQ(loaded.m_parent.child(0)->m_name, "c");
                 EXPECT_EQ(loaded.m_parent.child(0)->m_parent, &loaded.m_parent);
                 EXPECT_EQ(loaded.m_parent.m_tracks[0].second, 0.5f);
             }
         }},
    };
    for (const Case& c : cases) {
        // The count is where the data first differ: eight little-endian bytes,
        // then a four-byte item version and the items.
        const std::string& without = c.m_without;
        const std::string& with_one = c.m_with_one;
        // The first differing byte is the collection's count, 0 in one form and 1 in the other.
        const size_t at = size_t(
            std::mismatch(without.begin(), without.end(), with_one.begin(), with_one.end()).first - without.begin());
        // Confirms that the mismatch is the low byte of a count of one, not some other field.
        ASSERT_EQ(with_one.at(at), '\1') << c.m_collection;
        // The tail after the count and item version in `without` must also end `with_one`. For
        // example, if `without` is 100 bytes with the count at 40, its tail is the 48 bytes from
        // 52; a 130-byte `with_one` gives cut 82, so bytes 52 to 82 are the one item.
        const size_t cut = with_one.size() - (without.size() - (at + 8 + 4));
        ASSERT_EQ(with_one.substr(cut), without.substr(at + 8 + 4)) << c.m_collection;

        // A count of 1 must read normally; the two large counts must fail by running out of items
        // rather than by allocating for them.
        for (uint64_t count : {uint64_t(1), uint64_t(20000000), uint64_t(0x7FFFFFFF)}) {
            SCOPED_TRACE(std::string(c.m_collection) + ", " + std::to_string(count));
            std::string damaged = with_one;
            // Writes the count in host byte order, which matches the file's little-endian count on
            // a little-endian host.
            std::memcpy(&damaged[at], &count, sizeof count);
            // `64u << 20` is 64 MiB; the margin is held for the whole read of this count.
            const kq::test::AddressSpaceMargin margin(64u << 20);
            if (count == 1) {
                c.m_read(damaged, true);
            } else {
                // Cut right after the one item that is there.
                EXPECT_THROW(c.m_read(damaged.substr(0, cut), false), boost::archive::archive_exception);
            }
        }
    }
}

// The tree a writer writes: each track once, its parent pointer naming the
// track that holds it. Damaged object ids in a file make other shapes; each
// is refused whole, and (under the sanitizers) nothing of it leaks.
TEST(Animation, TracksThatAreNotATreeWithItsParentsAreRefused)
{
    const struct
    {
        const char* what;
        std::function<void(Animation&)> build;
    } cases[] = {
        {"a track under two parents",
         [](Animation& a) {
             TrackPtr arm = make_track("arm");
             a.m_tracks[0]->add_child(arm, 0.0f);
             // The same track is added under both top-level tracks, so the writer emits one object
             // reached from two parents.
             a.m_tracks[1]->add_child(arm, 0.0f);
         }},
        {"a track under itself", [](Animation& a) { a.m_tracks[0]->add_child(a.m_tracks[0], 0.0f); }},
        {"a parent pointer to a sibling",
         [](Animation& a) {
             a.m_tracks[0]->add_child(make_track("arm"), 0.0f);
             a.m_tracks[0]->add_child(make_track("leg"), 0.0f);
             // The child stays under "body" but names its sibling as its parent.
             a.m_tracks[0]->child(1)->m_parent = a.m_tracks[0]->child(0).get();
         }},
        {"a top-level track with a parent", [](Animation& a) { a.m_tracks[1]->m_parent = a.m_tracks[0].get(); }},
        {"a parent pointer to a track outside the tree",
         [](Animation& a) {
             // Static, so the pointer stays valid after the lambda returns and while the file is
             // written.
             static const TrackPtr outside = make_track("outside");
             a.m_tracks[0]->add_child(make_track("arm"), 0.0f);
             a.m_tracks[0]->child(0)->m_parent = outside.get();
         }},
        {"tracks nested deeper than the bound",
         [](Animation& a) {
             TrackPtr track = a.m_tracks[0];
             // Adds `max_depth` levels under the root, one more than the bound allows.
             for (size_t depth = 1; depth <= kq::base_game::HierarchyTrackLoad::max_depth; ++depth) {
                 track->add_child(make_track("deeper"), 0.0f);
                 track = track->child(0);
             }
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Animation written;
        written.m_tracks = {make_track("body", 1.0f), make_track("shadow", 1.0f)};
        c.build(written);
        const std::string file = kq::base_game::testing::binary_file(written);
        // Break the written cycle, if any, so the test's own tree is freed.
        for (const TrackPtr& root : written.m_tracks) {
            root->m_tracks.erase(std::remove_if(root->m_tracks.begin(), root->m_tracks.end(),
                                                [&](const Track::Child& child) { return child.first == root; }),
                                 root->m_tracks.end());
        }
        Animation loaded;
        std::istringstream in(file, std::ios::binary);
        EXPECT_THROW(loaded.load(in), boost::archive::archive_exception);
        // A refused file leaves no tracks behind, not even the ones read before the fault.
        EXPECT_TRUE(loaded.m_tracks.empty());
    }

    // As deep as the bound still reads.
    Animation deep;
    TrackPtr track = make_track("body");
    deep.m_tracks = {track};
    // Starting from 2 adds `max_depth - 1` levels under "body", so the deepest track sits exactly
    // at the bound; if the bound were 3, the tree would be body, deeper, deeper.
    for (size_t depth = 2; depth <= kq::base_game::HierarchyTrackLoad::max_depth; ++depth) {
        track->add_child(make_track("deeper"), 0.0f);
        track = track->child(0);
    }
    Animation loaded;
    std::istringstream in(kq::base_game::testing::binary_file(deep), std::ios::binary);
    loaded.load(in);
    expect_same_animation(loaded, deep);
}

// The library would look a track pointer's class id up in its own tables
// (an id of a class read by value there is an empty entry it dereferences);
// the tracks' reader only holds the ids of one file to each other.
TEST(Animation, ADamagedClassIdOfATrackPointerNeverReachesTheLibrary)
{
    Animation without;
    without.m_markers.clear();
    const std::string empty = kq::base_game::testing::binary_file(without);
    Animation written;
    written.m_markers.clear();
    written.m_tracks = {make_track("body", 1.0f)};
    const std::string file = kq::base_game::testing::binary_file(written);
    // The count of tracks is where the files first differ; the shared
    // pointer's class information (a flag and a version) follows its item
    // version, then the track pointer's class id.
    const size_t count = size_t(std::mismatch(empty.begin(), empty.end(), file.begin(), file.end()).first - empty.begin());
    // The count takes 8 bytes, the item version 4, then the shared pointer's class flag 1 and
    // version 4, and after these comes the track pointer's 2-byte class id.
    const size_t class_id = count + 8 + 4 + 1 + 4;
    ASSERT_LT(class_id + 2, file.size());
    // Every non-negative id in this set still loads the same animation, so the value never picks
    // an entry in a library table.
    for (const int16_t id : {int16_t(0), int16_t(1), int16_t(3), int16_t(100), int16_t(32767)}) {
        std::string damaged = file;
        std::memcpy(&damaged[class_id], &id, sizeof id);
        Animation loaded;
        std::istringstream in(damaged, std::ios::binary);
        loaded.load(in);
        expect_same_animation(loaded, written);
    }
    // These negative ids are refused with an archive exception instead of being looked up.
    for (const int16_t id : {int16_t(-2), int16_t(-32768)}) {
        std::string damaged = file;
        std::memcpy(&damaged[class_id], &id, sizeof id);
        Animation loaded;
        std::istringstream in(damaged, std::ios::binary);
        EXPECT_THROW(loaded.load(in), boost::archive::archive_exception) << id;
    }
}

// A file cut anywhere fails to read; the tracks already read are freed.
TEST(Animation, EveryCutOfAFileIsRefused)
{
    Animation written = full_animation();
    const std::string file = kq::base_game::testing::binary_file(written);
    // Every prefix from empty to one byte short must throw.
    for (size_t length = 0; length < file.size(); ++length) {
        Animation loaded;
        std::istringstream in(file.substr(0, length), std::ios::binary);
        EXPECT_THROW(loaded.load(in), std::exception) << length;
    }
}

TEST(Animation, ExportKeysAreRegisteredBeforeMain)
{
    using boost::serialization::extended_type_info;
    using boost::serialization::singleton;
    using boost::serialization::type_info_implementation;
    // Finding each class by its export key must return the same type info singleton, which shows
    // the keys are registered during static initialization.
    EXPECT_EQ(extended_type_info::find("kq::base_game::Animation"),
              &singleton<type_info_implementation<Animation>::type>::get_const_instance());
    EXPECT_EQ(extended_type_info::find("kq::base_game::HierarchyAnimationTrack"),
              &singleton<type_info_implementation<Track>::type>::get_const_instance());
}

TEST(Animation, SoundsPlayAsTheTrackTimePassesThem)
{
    AnimationFiles files;
    Animation animation;
    animation.m_sounds = {{0.0f, "click.ogg"}, {1.0f, "chime.ogg"}, {1.0f, "missing.ogg"}, {2.0f, "click.ogg"}};
    // Sets the global effects volume that appears as "volume 0.50" in each log; it is reset at the
    // end because other tests share it.
    kq::base_game::effects_volume() = 0.5f;
    const struct
    {
        float m_from;
        float m_to;
        Entries m_played;
    } cases[] = {
        // From the start, the sounds at 0 included.
        {-1.0f, 0.0f, {"click.ogg volume 0.50", "click.ogg stop", "click.ogg play"}},
        {0.0f, 0.5f, {}},
        {0.5f, 1.0f, {"chime.ogg volume 0.50", "chime.ogg stop", "chime.ogg play"}},
        {1.0f, 1.0f, {}},
        {2.0f, 0.0f, {}},
        {-1.0f, 0.5f, {"click.ogg volume 0.50", "click.ogg stop", "click.ogg play"}},
    };
    for (const auto& c : cases) {
        animation.play_sounds(c.m_from, c.m_to);
        // `take` returns the entries since the last call, so each case sees only its own sounds.
        EXPECT_EQ(files.m_log->take(), c.m_played) << c.m_from << " to " << c.m_to;
    }
    kq::base_game::effects_volume() = 1.0f;
}

TEST(Animation, LoadingFetchesItsSoundsOnceAndANameWithoutAFileIsNoFailure)
{
    AnimationFiles files;
    Animation written = full_animation();
    written.m_sounds.emplace_back(1.75f, "missing.ogg");
    files.put("intro", written);

    // Loads "intro" through the resource manager as an `rt_layered_animation`.
    const std::shared_ptr<Animation> loaded = get_layered_animation("intro");
    ASSERT_TRUE(loaded);
    expect_same_animation(*loaded, written);
    EXPECT_EQ(loaded->id(), kq::resource_manager::ResourceID("rt_layered_animation", "intro", 0));
    // The reported size is the stored file's byte count.
    EXPECT_EQ(loaded->size(), files.m_files->content("rt_layered_animation", "intro").size());
    // Loading caches each sound named in the file that has a file, and skips "missing.ogg" without
    // failing.
    EXPECT_TRUE(files.sound_cached("click.ogg"));
    EXPECT_TRUE(files.sound_cached("chime.ogg"));
    EXPECT_FALSE(files.sound_cached("missing.ogg"));
    EXPECT_TRUE(files.m_log->entries().empty()); // fetched, not played
    // A second request returns the cached object, not a new load.
    EXPECT_EQ(get_layered_animation("intro"), loaded);

    // No file: nothing, and nothing cached.
    EXPECT_FALSE(get_layered_animation("absent"));
    const auto context = files.m_manager->contexts().find("rt_layered_animation");
    EXPECT_FALSE(context->is_cached(kq::resource_manager::ResourceID("rt_layered_animation", "absent", 0)));
    // Both types are served by one context, both from the binary form.
    EXPECT_EQ(files.m_manager->contexts().find("rt_xml_layered_animation"), context);
    // The same binary bytes are stored under the XML type, and the shared context reads them as
    // the binary form.
    files.m_files->put("rt_xml_layered_animation", "intro", files.m_files->content("rt_layered_animation", "intro"));
    const auto as_xml_type = std::dynamic_pointer_cast<Animation>(files.m_manager->get_resource(
        kq::resource_manager::ResourceID(kq::base_game::rt_xml_layered_animation_id(), "intro", 0)));
    ASSERT_TRUE(as_xml_type);
    expect_same_animation(*as_xml_type, written);
}
