/*
 * Tests ResourceInputArchiveWrapper, which gives an input archive a device index that every
 * ResourceID read through it takes. It also tests XML reading of link resources that name a child
 * resource. The fixture registers test contexts for links and text, and load_link sets a link's
 * id, including its device, before loading from XML. The tests check nested devices, the XML
 * layout, older library versions, damaged input, loose end tags, and the binary and plain cases of
 * archive_device_index.
 */
#include <gtest/gtest.h>

#include <sstream>

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/binary_oarchive.hpp>

#include "FakeResourceStreamManager.h"
#include "TestResources.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/resource_manager/ResourceInputArchiveWrapper.h"

using namespace kq::resource_manager;
using namespace kq::resource_manager::testing;

namespace {

class ResourceArchive : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_files = std::make_shared<FakeResourceStreamManager>();
        m_manager = std::make_shared<ResourceContextManager>(m_files);
        m_manager->contexts()["rt_link"] = std::make_shared<TestContext<LinkResource>>(m_files);
        m_manager->contexts()["rt_text"] = std::make_shared<TestContext<TextResource>>(m_files);
        ResourceContextManager::set_current(m_manager);
    }

    void TearDown() override { ResourceContextManager::set_current(nullptr); }

    // The id's device is set before load, because the child id read from the XML takes its device
    // from it.
    std::shared_ptr<LinkResource> load_link(const std::string& xml, uint8_t device)
    {
        auto link = std::make_shared<LinkResource>();
        link->set_id(ResourceID("rt_link", "x", device));
        std::istringstream in(xml);
        link->load(in);
        return link;
    }

    std::shared_ptr<FakeResourceStreamManager> m_files;
    std::shared_ptr<ResourceContextManager> m_manager;
};

// Returns the text with the first match replaced. A missing piece fails the test and returns the
// text unchanged, so a wrong pattern is not mistaken for a damaged file.
std::string replace_once(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
    return text;
}

} // namespace

TEST_F(ResourceArchive, DeviceIndexReachesEveryNestedId)
{
    m_files->put("rt_link", "outer.xml", link_xml("outer", ResourceID("rt_link", "inner.xml", 0)));
    m_files->put("rt_link", "inner.xml", link_xml("inner", ResourceID("rt_text", "leaf.txt", 0)));
    m_files->put("rt_text", "leaf.txt", "leaf");

    // Device 3 is requested only at the top. The XML stores device 0, yet both nested ids come
    // back with 3.
    const auto outer = std::dynamic_pointer_cast<LinkResource>(m_manager->get_resource(ResourceID("rt_link", "outer.xml", 3)));
    ASSERT_TRUE(outer);
    EXPECT_EQ(outer->m_label, "outer");
    EXPECT_EQ(outer->m_child_id, ResourceID("rt_link", "inner.xml", 3));
    const auto inner = std::dynamic_pointer_cast<LinkResource>(outer->m_child);
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->id().device_index(), 3);
    EXPECT_EQ(inner->m_child_id, ResourceID("rt_text", "leaf.txt", 3));
    ASSERT_TRUE(inner->m_child);
    EXPECT_EQ(inner->m_child->id(), ResourceID("rt_text", "leaf.txt", 3));

    // The nested loads re-entered the resource lock on this thread and are cached per device.
    EXPECT_TRUE(m_manager->context_for(ResourceID("rt_text", "", 0))->is_cached(ResourceID("rt_text", "leaf.txt", 3)));
    EXPECT_FALSE(m_manager->context_for(ResourceID("rt_text", "", 0))->is_cached(ResourceID("rt_text", "leaf.txt", 0)));
}

TEST_F(ResourceArchive, FileFollowsTheConventions)
{
    const std::string xml = link_xml("a", ResourceID("rt_text", "t", 0));
    EXPECT_NE(xml.find("<boost_serialization signature=\"serialization::archive\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("<_this class_id=\"0\" tracking_level=\"0\" version=\"0\">"), std::string::npos) << xml;
    // The base part is written empty before the link's own fields, in the order Base, m_label,
    // m_child.
    EXPECT_NE(xml.find("<Base class_id=\"1\" tracking_level=\"0\" version=\"0\"></Base>"), std::string::npos) << xml;
    const size_t base = xml.find("<Base");
    const size_t label = xml.find("<m_label>a</m_label>");
    const size_t child = xml.find("<m_child");
    EXPECT_LT(base, label);
    EXPECT_LT(label, child);
}

TEST_F(ResourceArchive, OlderArchiveVersionsStillRead)
{
    m_files->put("rt_text", "t", "text");
    const std::string xml = link_xml("old", ResourceID("rt_text", "t", 0));
    // Finds the library version on the boost_serialization element, and end is the quote that
    // closes it. at + 9 skips the nine characters of version=", so the number lies between at + 9
    // and end.
    const size_t at = xml.find("version=\"", xml.find("<boost_serialization"));
    ASSERT_NE(at, std::string::npos);
    const size_t end = xml.find('"', at + 9);
    EXPECT_EQ(xml.substr(at, 13), "version=\"18\">") << "the library writes its own version";
    for (const char* version : {"5", "10", "17"}) {
        // Rebuilds the header with each older version in place of the written one.
        const std::string old = xml.substr(0, at + 9) + version + xml.substr(end);
        const auto link = load_link(old, 0);
        EXPECT_EQ(link->m_label, "old") << version;
        ASSERT_TRUE(link->m_child) << version;
    }
}

TEST_F(ResourceArchive, DamagedFilesRaiseTheArchiveException)
{
    const std::string xml = link_xml("a", ResourceID("rt_text", "t", 0));
    // Each text lacks a different part: the empty base, the library signature, the value, the
    // closing tag, or everything.
    const std::string damaged[] = {
        // no "Base" part
        replace_once(xml, "<Base class_id=\"1\" tracking_level=\"0\" version=\"0\"></Base>", ""),
        // not an archive of this library
        replace_once(xml, "serialization::archive", "something::else"),
        // cut inside the value
        xml.substr(0, xml.find("<m_label>")),
        // cut after the value: the closing tag is missing
        xml.substr(0, xml.find("</boost_serialization>")),
        std::string(),
    };
    for (const std::string& text : damaged) {
        EXPECT_THROW(load_link(text, 0), boost::archive::archive_exception) << text;
    }
}

// The library's end-tag check would read the expected name past its end for
// a longer tag; values are read by position, so other end tags are taken.
TEST_F(ResourceArchive, EndTagsAreNotMatchedAgainstTheExpectedNames)
{
    m_files->put("rt_text", "t", "text");
    const std::string xml = link_xml("a", ResourceID("rt_text", "t", 0));
    for (const char* tag : {"</m_label_and_a_much_longer_name_than_expected>", "</x>"}) {
        // The label still reads as a, and the child that follows is still found.
        const auto link = load_link(replace_once(xml, "</m_label>", tag), 0);
        EXPECT_EQ(link->m_label, "a") << tag;
        ASSERT_TRUE(link->m_child) << tag;
    }
}

TEST(ResourceInputArchiveWrapper, BinaryArchiveCarriesTheDeviceIndex)
{
    std::ostringstream out;
    {
        boost::archive::binary_oarchive archive(out);
        const ResourceID id("rt_layered_animation", "menu_numbers", 0);
        archive << id;
    }
    std::istringstream in(out.str());
    // The id was written with device 0, but the wrapper supplies device 9 to everything read
    // through it.
    ResourceInputArchiveWrapper<BinaryInputArchive> archive(in, 9);
    EXPECT_EQ(archive.device_index(), 9);
    BinaryInputArchive& plain = archive;
    // archive_device_index finds the wrapper's 9 through the plain reference, and the id built
    // with it reads back with device 9.
    ResourceID id(archive_device_index(plain));
    plain >> id;
    archive.finish();
    EXPECT_EQ(id, ResourceID("rt_layered_animation", "menu_numbers", 9));
}

TEST(ResourceInputArchiveWrapper, PlainArchiveGivesDeviceZero)
{
    std::ostringstream out;
    {
        boost::archive::xml_oarchive archive(out);
        const int one = 1;
        archive << boost::serialization::make_nvp("x", one);
    }
    std::istringstream in(out.str());
    boost::archive::xml_iarchive plain(in);
    // An archive not made by the wrapper gives device 0, and its value is still read normally
    // afterwards.
    EXPECT_EQ(archive_device_index(plain), 0);
    int x = 0;
    plain >> boost::serialization::make_nvp("x", x);
}
