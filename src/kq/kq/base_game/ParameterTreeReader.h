#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace kq::resource_manager {
class BinaryInputArchive;
}

namespace kq::base_game {

class Parameter;

// Reads parameter trees from a binary archive in the form the serialisation
// library writes a shared pointer to one, without the library's pointer
// loading: that trusts the class and object ids it reads, and a damaged id
// makes it use one object as another. Every id, count, flag and the depth is
// checked before anything is built; a damaged tree raises std::runtime_error.
// One reader serves every tree of one archive, in archive order.
class ParameterTreeReader
{
public:
    // The game's level states are a few levels deep.
    static constexpr size_t max_depth = 64;

    explicit ParameterTreeReader(resource_manager::BinaryInputArchive& archive);

    // One shared pointer (possibly empty) to the root of a tree.
    std::shared_ptr<Parameter> read_tree();
    // For the collections that hold trees: the class information the library
    // writes before a class's first object, and a collection's item count
    // (with the item version after it).
    void read_class_info();
    uint64_t read_count();

private:
    std::shared_ptr<Parameter> read_pointer(size_t depth);
    void read_children(Parameter& node, size_t depth);
    template <class T>
    T read_raw();

    resource_manager::BinaryInputArchive& m_archive;
    bool m_pointer_info_read;
    bool m_collection_info_read;
    int16_t m_class_id;
    bool m_class_known;
    uint32_t m_node_count;
};

} // namespace kq::base_game
