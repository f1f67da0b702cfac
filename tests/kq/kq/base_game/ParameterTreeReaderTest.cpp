#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/basic_archive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/shared_ptr.hpp>

#include "kq/CRandom.h"
#include "kq/base_game/Parameter.h"
#include "kq/base_game/ParameterTreeReader.h"
#include "kq/resource_manager/BinaryInputArchive.h"

using kq::base_game::Parameter;
using kq::base_game::ParameterTreeReader;

namespace {

using Tree = std::shared_ptr<Parameter>;

// One tree saved alone, as the library writes a shared pointer to it.
std::string save(const Tree& tree)
{
    std::ostringstream out(std::ios::binary);
    {
        boost::archive::binary_oarchive archive(out);
        archive << boost::serialization::make_nvp("tree", tree);
    }
    return out.str();
}

Tree read(const std::string& bytes)
{
    std::istringstream in(bytes, std::ios::binary);
    kq::resource_manager::BinaryInputArchive archive(in);
    ParameterTreeReader reader(archive);
    return reader.read_tree();
}

// The same bytes for a chain of nodes, written by hand: the library's own
// save recurses and would not reach the depths tested here. The header is
// the library's; the shared pointer is class 0, the node class 1.
std::string chain_bytes(size_t depth, const std::function<void(size_t node, uint32_t& object_id)>& edit = {})
{
    std::ostringstream out(std::ios::binary);
    boost::archive::binary_oarchive archive(out);
    const auto put = [&](auto value) { archive.save_binary(&value, sizeof(value)); };
    put(uint8_t(0));
    put(uint32_t(1));
    for (size_t node = 0; node < depth; ++node) {
        put(int16_t(1));
        if (node == 0) {
            put(uint8_t(1));
            put(uint32_t(0));
        }
        uint32_t object_id = static_cast<uint32_t>(node);
        if (edit) {
            edit(node, object_id);
        }
        put(object_id);
        put(uint64_t(1));
        put('n');
        put(uint64_t(0));
        if (node == 0) {
            put(uint8_t(0));
            put(uint32_t(0));
        }
        put(uint64_t(node + 1 < depth ? 1 : 0));
        put(uint32_t(1));
    }
    out.flush();
    return out.str();
}

Tree chain(size_t depth)
{
    const Tree root = std::make_shared<Parameter>("n");
    Tree at = root;
    for (size_t i = 1; i < depth; ++i) {
        at->m_parameters.push_back(std::make_shared<Parameter>("n"));
        at = at->m_parameters.back();
    }
    return root;
}

size_t depth_of(const Tree& tree)
{
    size_t deepest = 0;
    if (tree) {
        for (const Tree& child : tree->m_parameters) {
            deepest = std::max(deepest, depth_of(child));
        }
    }
    return tree ? deepest + 1 : 0;
}

Tree random_tree(size_t depth_left)
{
    if (kq::crand() % 8 == 0) {
        return nullptr;
    }
    auto node = std::make_shared<Parameter>(std::string(kq::crand() % 4, 'a' + kq::crand() % 26),
                                            std::to_string(kq::crand()));
    const int children = depth_left > 1 ? kq::crand() % 4 : 0;
    for (int i = 0; i < children; ++i) {
        node->m_parameters.push_back(random_tree(depth_left - 1));
    }
    return node;
}

void expect_same(const Tree& a, const Tree& b)
{
    ASSERT_EQ(bool(a), bool(b));
    if (!a) {
        return;
    }
    EXPECT_EQ(a->m_name, b->m_name);
    EXPECT_EQ(a->m_value, b->m_value);
    ASSERT_EQ(a->m_parameters.size(), b->m_parameters.size());
    for (size_t i = 0; i < a->m_parameters.size(); ++i) {
        expect_same(a->m_parameters[i], b->m_parameters[i]);
    }
}

bool refused(const std::string& bytes)
{
    try {
        read(bytes);
    } catch (const std::runtime_error&) {
        return true;
    } catch (const boost::archive::archive_exception&) {
        return true;
    }
    return false;
}

} // namespace

TEST(ParameterTreeReader, ReadsWhatTheLibraryWrites)
{
    kq::csrand(52);
    for (int i = 0; i < 300; ++i) {
        SCOPED_TRACE(i);
        const Tree written = random_tree(1 + i % 7);
        expect_same(read(save(written)), written);
        if (HasFailure()) {
            break;
        }
    }
}

TEST(ParameterTreeReader, TheHandWrittenChainIsTheLibrarysOwnForm)
{
    EXPECT_EQ(chain_bytes(4), save(chain(4)));
}

TEST(ParameterTreeReader, DepthIsBoundedBeforeAnythingDeeperIsRead)
{
    EXPECT_EQ(depth_of(read(chain_bytes(ParameterTreeReader::max_depth))), ParameterTreeReader::max_depth);
    for (const size_t depth : {ParameterTreeReader::max_depth + 1, size_t(20000)}) {
        SCOPED_TRACE(depth);
        EXPECT_TRUE(refused(chain_bytes(depth)));
    }
}

// The ids the library's own loading would follow into another object.
TEST(ParameterTreeReader, RefusesIdsThatDoNotNameANewNode)
{
    struct Case
    {
        const char* what;
        std::string bytes;
    };
    const auto edited = [](size_t at, uint32_t id) {
        return chain_bytes(3, [=](size_t node, uint32_t& object_id) {
            if (node == at) {
                object_id = id;
            }
        });
    };
    const Tree shared_child = std::make_shared<Parameter>("shared");
    const Tree twice = std::make_shared<Parameter>("root");
    twice->m_parameters = {shared_child, shared_child};
    const Case cases[] = {
        {"the child names its parent (a cycle)", edited(1, 0)},
        {"the grandchild names the root", edited(2, 0)},
        {"an id past the next one", edited(1, 7)},
        {"the first node not numbered 0", edited(0, 1)},
        {"one node held twice", save(twice)},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(refused(c.bytes)) << c.what;
    }
    EXPECT_FALSE(refused(edited(1, 1)));
}

TEST(ParameterTreeReader, RefusesDamagedClassInformation)
{
    const std::string good = chain_bytes(3);
    // The library's header, before the pointer's class information.
    const size_t body = chain_bytes(0).size() - 5;
    struct Case
    {
        const char* what;
        size_t offset;
        char byte;
    };
    // Offsets within the trees' part: the pointer's class information (5
    // bytes), the root's class id, its tracking flag.
    const Case cases[] = {
        {"pointer tracking flag", 0, 2},
        {"root class id negative", 5, char(0xFE)},
        {"root not tracked", 7, 0},
        {"root tracking flag", 7, char(0x92)},
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        bytes[body + c.offset] = c.byte;
        EXPECT_TRUE(refused(bytes)) << c.what;
    }
    // The second node's class id, after the root's id, class information,
    // object id, name, value and children's header.
    std::string other_class = good;
    other_class[body + 5 + 2 + 5 + 4 + 9 + 8 + 5 + 12] = 2;
    EXPECT_TRUE(refused(other_class));
}

// Libraries before version 8 wrote ids, flags and counts in other widths, yet
// the library still reads their headers: the reader is what refuses them.
TEST(ParameterTreeReader, ReadsOnlyLibraryVersionsOfTheWidthsItReads)
{
    const Tree written = chain(3);
    const std::string good = save(written);
    // The version follows the signature's length and text.
    const size_t version_at = sizeof(uint64_t) + std::string(boost::archive::BOOST_ARCHIVE_SIGNATURE()).size();
    const unsigned int current = boost::archive::BOOST_ARCHIVE_VERSION();
    ASSERT_LT(current, 255u);
    ASSERT_EQ(uint8_t(good[version_at]), current);
    const auto with_version = [&](unsigned int version) {
        std::string bytes = good;
        bytes[version_at] = char(version);
        return bytes;
    };
    for (const unsigned int version : {8u, current}) {
        SCOPED_TRACE(version);
        expect_same(read(with_version(version)), written);
    }
    for (const unsigned int version : {7u, 6u}) {
        SCOPED_TRACE(version);
        std::istringstream in(with_version(version), std::ios::binary);
        kq::resource_manager::BinaryInputArchive archive(in);
        EXPECT_EQ(unsigned(archive.get_library_version()), version);
        EXPECT_THROW(ParameterTreeReader{archive}, std::runtime_error);
    }
    for (const unsigned int version : {3u, 1u, current + 1}) {
        EXPECT_TRUE(refused(with_version(version))) << version;
    }
}

// Whatever a byte becomes, the read ends in a tree or in an error, never in
// a crash or a leak (the sanitizer build runs this too).
TEST(ParameterTreeReader, EveryChangedByteReadsOrFails)
{
    kq::csrand(7);
    const Tree written = random_tree(5);
    const std::string good = save(written);
    for (size_t at = 0; at < good.size(); ++at) {
        for (const int value : {0x00, 0x01, 0x7F, 0x80, 0xFF, good[at] ^ 0x40}) {
            std::string bytes = good;
            bytes[at] = static_cast<char>(value);
            try {
                EXPECT_LE(depth_of(read(bytes)), ParameterTreeReader::max_depth);
            } catch (const std::exception&) {
            }
        }
    }
}
