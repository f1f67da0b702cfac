#include "kq/base_game/ParameterTreeReader.h"

#include <stdexcept>
#include <string>

#include <boost/archive/basic_archive.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include "kq/base_game/Parameter.h"
#include "kq/resource_manager/BinaryInputArchive.h"

namespace kq::base_game {

namespace {

// The library's mark of an empty pointer.
constexpr int16_t null_class_id = -1;
// The oldest library version whose ids, flags and counts have the widths read here.
constexpr unsigned int oldest_library_version = 8;

void fail(const char* what)
{
    throw std::runtime_error(std::string("parameter tree: ") + what);
}

} // namespace

ParameterTreeReader::ParameterTreeReader(resource_manager::BinaryInputArchive& archive)
    : m_archive(archive)
    , m_pointer_info_read(false)
    , m_collection_info_read(false)
    , m_class_id(0)
    , m_class_known(false)
    , m_node_count(0)
{
    const unsigned int version = archive.get_library_version();
    if (version < oldest_library_version || version > boost::archive::BOOST_ARCHIVE_VERSION()) {
        fail("unsupported archive version");
    }
}

template <class T>
T ParameterTreeReader::read_raw()
{
    T value{};
    m_archive.load_binary(&value, sizeof(value));
    return value;
}

// A class's tracking flag and version, written before its first object.
void ParameterTreeReader::read_class_info()
{
    const uint8_t tracking = read_raw<uint8_t>();
    if (tracking > 1) {
        fail("bad tracking flag");
    }
    read_raw<uint32_t>();
}

uint64_t ParameterTreeReader::read_count()
{
    const uint64_t count = read_raw<uint64_t>();
    read_raw<uint32_t>();
    return count;
}

std::shared_ptr<Parameter> ParameterTreeReader::read_tree()
{
    return read_pointer(1);
}

// The shared pointer's own class information comes with its first use; the
// pointed-to node's with the first node.
std::shared_ptr<Parameter> ParameterTreeReader::read_pointer(size_t depth)
{
    if (!m_pointer_info_read) {
        read_class_info();
        m_pointer_info_read = true;
    }
    const int16_t class_id = read_raw<int16_t>();
    if (class_id == null_class_id) {
        return nullptr;
    }
    if (!m_class_known) {
        if (class_id < 0) {
            fail("bad class id");
        }
        m_class_id = class_id;
        m_class_known = true;
        // A node is always tracked: the writer keeps object ids for it.
        if (read_raw<uint8_t>() != 1) {
            fail("untracked node");
        }
        read_raw<uint32_t>();
    } else if (class_id != m_class_id) {
        fail("unknown class id");
    }
    // The game writes trees: every node once, so every id is a new one. An id
    // of an earlier node would share it, or close a cycle through an ancestor.
    if (read_raw<uint32_t>() != m_node_count) {
        fail("object id out of order");
    }
    if (depth > max_depth) {
        fail("tree too deep");
    }
    ++m_node_count;
    auto node = std::make_shared<Parameter>();
    m_archive >> boost::serialization::make_nvp("m_name", node->m_name);
    m_archive >> boost::serialization::make_nvp("m_value", node->m_value);
    read_children(*node, depth);
    return node;
}

// The children in the collection form: class information once, the count,
// the item version, then one pointer each. They are appended as they are
// read, so a damaged count fails when the data runs out.
void ParameterTreeReader::read_children(Parameter& node, size_t depth)
{
    if (!m_collection_info_read) {
        read_class_info();
        m_collection_info_read = true;
    }
    const uint64_t count = read_count();
    for (uint64_t i = 0; i < count; ++i) {
        node.m_parameters.push_back(read_pointer(depth + 1));
    }
}

} // namespace kq::base_game
