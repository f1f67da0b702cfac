#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/library_version_type.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/version.hpp>

namespace kq::system_tools {

// A vector in the serialisation library's collection form ("count",
// "item_version", one "item" per element). Reading appends the items one by
// one instead of allocating the stored count first, so a damaged count fails
// when the items run out rather than by exhausting memory.
template <class T>
class ArchiveCollection
{
public:
    explicit ArchiveCollection(std::vector<T>& items)
        : m_items(items)
    {
    }

    template <class Archive>
    void save(Archive& archive, const unsigned int /*version*/) const
    {
        const boost::serialization::collection_size_type count(m_items.size());
        archive << boost::serialization::make_nvp("count", count);
        const boost::serialization::item_version_type item_version(boost::serialization::version<T>::value);
        archive << boost::serialization::make_nvp("item_version", item_version);
        for (const T& item : m_items) {
            archive << boost::serialization::make_nvp("item", item);
        }
    }

    template <class Archive>
    void load(Archive& archive, const unsigned int /*version*/)
    {
        boost::serialization::collection_size_type count;
        archive >> boost::serialization::make_nvp("count", count);
        if (boost::serialization::library_version_type(3) < archive.get_library_version()) {
            boost::serialization::item_version_type item_version(0);
            archive >> boost::serialization::make_nvp("item_version", item_version);
        }
        m_items.clear();
        m_items.reserve(std::min<size_t>(count, 64));
        for (size_t i = 0; i < count; ++i) {
            T item;
            archive >> boost::serialization::make_nvp("item", item);
            m_items.push_back(std::move(item));
        }
    }

    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    std::vector<T>& m_items;
};

// Writes or reads `items` as the named collection.
template <class Archive, class T>
void save_collection(Archive& archive, const char* name, const std::vector<T>& items)
{
    // Saving only reads the vector.
    const ArchiveCollection<T> collection(const_cast<std::vector<T>&>(items));
    archive << boost::serialization::make_nvp(name, collection);
}

template <class Archive, class T>
void load_collection(Archive& archive, const char* name, std::vector<T>& items)
{
    ArchiveCollection<T> collection(items);
    archive >> boost::serialization::make_nvp(name, collection);
}

} // namespace kq::system_tools

namespace boost::serialization {

// Temporaries at reused addresses: never tracked.
template <class T>
struct tracking_level<kq::system_tools::ArchiveCollection<T>>
{
    typedef mpl::integral_c_tag tag;
    typedef mpl::int_<track_never> type;
    BOOST_STATIC_CONSTANT(int, value = tracking_level::type::value);
};

} // namespace boost::serialization
