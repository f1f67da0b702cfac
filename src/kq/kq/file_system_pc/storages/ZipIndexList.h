#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include <boost/archive/archive_exception.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/library_version_type.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/version.hpp>

#include "kq/file_system_pc/storages/ZipStorageFileData.h"

namespace kq::file_system_pc::storages {

// The entry list of an index file in the serialisation library's form for a
// vector ("count", "item_version", one "item" per record), read with the
// count bounded before anything is allocated: an index cannot hold more
// records than it has bytes for.
class ZipIndexList
{
public:
    // The smallest record an index can hold: <item><name></name><offset>0</offset><size>0</size></item>.
    static constexpr uint64_t min_record_bytes = 50;

    ZipIndexList(std::vector<ZipStorageFileData>& files, uint64_t index_bytes)
        : m_files(files)
        , m_max_count(index_bytes / min_record_bytes)
    {
    }

    template <class Archive>
    void save(Archive& ar, const unsigned int /*version*/) const
    {
        const boost::serialization::collection_size_type count(m_files.size());
        ar << boost::serialization::make_nvp("count", count);
        const boost::serialization::item_version_type item_version(
            boost::serialization::version<ZipStorageFileData>::value);
        ar << boost::serialization::make_nvp("item_version", item_version);
        for (const ZipStorageFileData& file : m_files) {
            ar << boost::serialization::make_nvp("item", file);
        }
    }

    template <class Archive>
    void load(Archive& ar, const unsigned int /*version*/)
    {
        boost::serialization::collection_size_type count;
        ar >> boost::serialization::make_nvp("count", count);
        if (boost::serialization::library_version_type(3) < ar.get_library_version()) {
            boost::serialization::item_version_type item_version(0);
            ar >> boost::serialization::make_nvp("item_version", item_version);
        }
        if (static_cast<uint64_t>(count) > m_max_count) {
            throw boost::archive::archive_exception(boost::archive::archive_exception::array_size_too_short);
        }
        m_files.clear();
        m_files.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            ZipStorageFileData file;
            ar >> boost::serialization::make_nvp("item", file);
            m_files.push_back(file);
        }
    }

    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    std::vector<ZipStorageFileData>& m_files;
    uint64_t m_max_count;
};

} // namespace kq::file_system_pc::storages
