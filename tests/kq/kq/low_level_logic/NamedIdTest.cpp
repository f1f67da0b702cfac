/*
 * Checks how names map to ids. A local NamedIdRegistry hands out ids from 1 in order of first
 * lookup, while named_id_of and NamedId share one process-wide registry used by every test in the
 * binary. NamedId values compare equal when their names do, and archives of all three Boost kinds
 * store only the name. Reading an unseen name from an archive enters it with the next id. The six
 * effect semantic keys are expected to hold ids 1 to 6; other expectations on the shared registry
 * compare against last_id() or against ids read in the same run, not fixed numbers.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <thread>
#include <vector>

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>

#include "kq/low_level_logic/NamedId.h"
#include "kq/render_system/EffectSemanticKeys.h"

using kq::low_level_logic::NamedId;
using kq::low_level_logic::NamedIdRegistry;

TEST(NamedIdRegistry, EmptyNameIsZeroAndNamesCountFromOne)
{
    NamedIdRegistry registry;
    // A fresh registry maps the empty name to 0 without counting it, so the first real name still
    // gets 1.
    EXPECT_EQ(registry.id_of(""), 0);
    EXPECT_EQ(registry.id_of("rt_texture"), 1);
    // A repeated lookup returns the stored id and does not advance last_id().
    EXPECT_EQ(registry.id_of("rt_texture"), 1);
    EXPECT_EQ(registry.last_id(), 1);
    EXPECT_EQ(registry.id_of("rt_sound_2d"), 2);
}

TEST(NamedId, EffectSemanticKeysHoldTheFirstIds)
{
    EXPECT_EQ(kq::low_level_logic::named_id_of(""), 0);
    const char* keys[] = {"ms", "sis", "arps", "wts", "ivds", "sts"};
    for (int i = 0; i < 6; ++i) {
        // These expectations hold only if the six keys entered the shared registry, in this order,
        // before any other name.
        EXPECT_EQ(kq::low_level_logic::named_id_of(keys[i]), i + 1) << keys[i];
    }
    EXPECT_EQ(kq::render_system::sampler_transformation_semantic_key().id(), 6);
}

TEST(NamedId, EqualNamesCompareEqual)
{
    const NamedId a("rt_texture");
    const NamedId b(std::string("rt_texture"));
    EXPECT_EQ(a, b);
    EXPECT_NE(a, NamedId("rt_shader"));
    EXPECT_EQ(NamedId(""), NamedId());
    EXPECT_EQ(NamedId().id(), 0);
}

TEST(NamedId, ConcurrentFirstUseGivesOneIdPerName)
{
    std::vector<std::thread> threads;
    std::vector<std::vector<int32_t>> seen(4);
    for (int t = 0; t < 4; ++t) {
        // Four threads look up the same 500 names in the same order; if two threads raced on one
        // name and both got a new id, their lists would differ from thread 0's.
        threads.emplace_back([t, &seen] {
            for (int i = 0; i < 500; ++i) {
                seen[t].push_back(kq::low_level_logic::named_id_of("concurrent_" + std::to_string(i)));
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (int t = 1; t < 4; ++t) {
        EXPECT_EQ(seen[t], seen[0]);
    }
}

namespace {

template <class OArchive, class IArchive>
NamedId round_trip(const NamedId& value, std::string* stored = nullptr)
{
    std::stringstream stream;
    {
        // The output archive lives in its own block so its destructor writes the closing part
        // before the stream is copied or read.
        OArchive out(stream);
        out << boost::serialization::make_nvp("_this", value);
    }
    if (stored) {
        *stored = stream.str();
    }
    NamedId result;
    IArchive in(stream);
    in >> boost::serialization::make_nvp("_this", result);
    return result;
}

} // namespace

TEST(NamedId, ArchivesHoldOnlyTheName)
{
    std::string xml;
    const NamedId x = round_trip<boost::archive::xml_oarchive, boost::archive::xml_iarchive>(NamedId("rt_sound_3d"),
                                                                                           &xml);
    EXPECT_EQ(x, NamedId("rt_sound_3d"));
    // No m_id element may appear, so the id is not carried in the archive and must come from the
    // name on load.
    EXPECT_NE(xml.find("<m_name>rt_sound_3d</m_name>"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("m_id"), std::string::npos);
    EXPECT_EQ((round_trip<boost::archive::binary_oarchive, boost::archive::binary_iarchive>(NamedId("b")).name()),
              "b");
    EXPECT_EQ((round_trip<boost::archive::text_oarchive, boost::archive::text_iarchive>(NamedId("t")).name()), "t");
}

TEST(NamedId, ReadingANewNameEntersItWithTheNextId)
{
    std::stringstream stream;
    stream << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
              "<!DOCTYPE boost_serialization>\n"
              "<boost_serialization signature=\"serialization::archive\" version=\"18\">\n"
              "<_this class_id=\"0\" tracking_level=\"0\" version=\"0\">\n"
              "\t<m_name>never_seen_before_name</m_name>\n"
              "</_this>\n"
              "</boost_serialization>\n";
    // Taken before reading, so the expected id is the next one the shared registry will hand out.
    const int32_t before = NamedIdRegistry::instance().last_id();
    NamedId read;
    boost::archive::xml_iarchive in(stream);
    in >> boost::serialization::make_nvp("_this", read);
    EXPECT_EQ(read.id(), before + 1);
    // The NamedId built here finds the name already entered by the read and so gets the same id.
    EXPECT_EQ(read, NamedId("never_seen_before_name"));
}
