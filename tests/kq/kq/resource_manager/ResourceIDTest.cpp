/*
 * Checks ResourceID construction, ordering, use as a map key, and XML archiving. Ordering compares
 * the device index first, then the type name, then the name byte by byte. Archives hold the name
 * and type but not the device, so a reader keeps the device it was constructed with.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>

#include "kq/resource_manager/ResourceID.h"

using kq::resource_manager::ResourceID;

// A default id has device 255, an empty name, and the empty type, whose id is 0.
TEST(ResourceID, DefaultAndDeviceOnlyConstruction)
{
    const ResourceID empty;
    EXPECT_EQ(empty.device_index(), 255);
    EXPECT_EQ(empty.m_name, "");
    EXPECT_EQ(empty.type(), kq::low_level_logic::NamedId(""));
    EXPECT_EQ(empty.type().id(), 0);

    // Giving only a device leaves the name and type empty.
    const ResourceID reader(3);
    EXPECT_EQ(reader.device_index(), 3);
    EXPECT_EQ(reader.m_name, "");
    EXPECT_EQ(reader.type().id(), 0);
}

TEST(ResourceID, OrderingTable)
{
    struct Case
    {
        ResourceID less;
        ResourceID greater;
        const char* why;
    };
    // In each row, less must sort first. The default id's device 255 sorts after 254, and a byte
    // above 0x7F sorts after 'a' only when bytes compare as unsigned.
    const Case cases[] = {
        {ResourceID("rt_texture", "zzz", 0), ResourceID("rt_logo", "aaa", 1), "device index first"},
        {ResourceID("rt_texture", "a", 1), ResourceID("rt_texture", "b", 2), "device index first"},
        {ResourceID("rt_texture", "x", 254), ResourceID(), "default id sorts after smaller devices"},
        {ResourceID("rt_texture", "ab", 0), ResourceID("rt_texture", "abc", 0), "prefix first"},
        {ResourceID("rt_texture", "", 0), ResourceID("rt_texture", "a", 0), "empty name first"},
        {ResourceID("rt_texture", "Z", 0), ResourceID("rt_texture", "a", 0), "upper case before lower case"},
        {ResourceID("rt_texture", "a", 0), ResourceID("rt_texture", "\xe9", 0), "bytes compare unsigned"},
        {ResourceID("rt_logo", "same", 0), ResourceID("rt_texture", "same", 0), "type names"},
        {ResourceID("rt_logo", "zzz", 0), ResourceID("rt_texture", "aaa", 0), "types before names"},
        {ResourceID("rt_sound", "x", 0), ResourceID("rt_sound_2d", "x", 0), "type name prefix first"},
    };
    // Each pair is checked in both directions and for inequality, so the order must be strict.
    for (const Case& c : cases) {
        EXPECT_TRUE(c.less < c.greater) << c.why << ": " << c.less.m_name << " / " << c.greater.m_name;
        EXPECT_FALSE(c.greater < c.less) << c.why;
        EXPECT_FALSE(c.less == c.greater) << c.why;
    }
}

TEST(ResourceID, EqualIdsAreOneMapKey)
{
    const ResourceID a("rt_texture", "user_interface.png", 0);
    // Building from a literal or from a std::string gives equal ids.
    const ResourceID b("rt_texture", std::string("user_interface.png"), 0);
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_TRUE(a == b);

    std::map<ResourceID, int> keys;
    keys[a] = 1;
    keys[b] = 2;
    keys[ResourceID("rt_logo", "user_interface.png", 0)] = 3;
    keys[ResourceID("rt_texture", "user_interface.png", 1)] = 4;
    // a and b share one key, while a different type or device makes a new key.
    ASSERT_EQ(keys.size(), 3u);
    // All four ids share the name, so rt_logo at device 0 sorts first: the device decides, then
    // the type.
    EXPECT_EQ(keys.begin()->first.type().name(), "rt_logo");
    EXPECT_EQ(keys[a], 2);
}

TEST(ResourceID, ArchivesNameAndTypeButNotTheDevice)
{
    std::ostringstream out;
    {
        boost::archive::xml_oarchive archive(out);
        const ResourceID id("rt_material", "ui_textured_2d.rm", 7);
        archive << boost::serialization::make_nvp("resource_id", id);
    }
    const std::string xml = out.str();
    const size_t name = xml.find("<m_name>ui_textured_2d.rm</m_name>");
    const size_t type = xml.find("<m_type");
    ASSERT_NE(name, std::string::npos) << xml;
    ASSERT_NE(type, std::string::npos) << xml;
    // The type is written after the name as its own element, holding its name in an inner m_name.
    EXPECT_LT(name, type);
    EXPECT_NE(xml.find("<m_name>rt_material</m_name>", type), std::string::npos) << xml;

    std::istringstream in(xml);
    boost::archive::xml_iarchive archive(in);
    // The archive holds no device, so the id that is read keeps device 2 from its construction.
    ResourceID read(2);
    archive >> boost::serialization::make_nvp("resource_id", read);
    EXPECT_EQ(read, ResourceID("rt_material", "ui_textured_2d.rm", 2));
}
