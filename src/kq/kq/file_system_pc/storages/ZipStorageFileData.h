#pragma once

#include <cstdint>
#include <string>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/string.hpp>

#include "kq/file_system_pc/storages/BaseStorageFileData.h"
#include "kq/system_tools/Utf8.h"

namespace kq::file_system_pc::storages {

// One zip entry: its path inside the archive (letter case kept), the archive
// position of its first data byte and its byte count.
class ZipStorageFileData : public BaseStorageFileData
{
public:
    // In an XML archive the name is the same UTF-8 text a wide string gives
    // under a UTF-8 locale, but converted here: independent of the locale,
    // and the library's own wide loader loops forever on a NUL or a cut
    // sequence.
    template <class Archive>
    void save(Archive& ar, const unsigned int /*version*/) const
    {
        const std::string utf8 = system_tools::to_utf8(name);
        ar << boost::serialization::make_nvp("name", utf8);
        ar << boost::serialization::make_nvp("offset", offset);
        ar << boost::serialization::make_nvp("size", size);
    }

    template <class Archive>
    void load(Archive& ar, const unsigned int /*version*/)
    {
        std::string utf8;
        ar >> boost::serialization::make_nvp("name", utf8);
        name = system_tools::from_utf8(utf8);
        ar >> boost::serialization::make_nvp("offset", offset);
        ar >> boost::serialization::make_nvp("size", size);
    }

    BOOST_SERIALIZATION_SPLIT_MEMBER()

    std::wstring name;
    uint64_t offset = 0;
    uint32_t size = 0;
};

} // namespace kq::file_system_pc::storages
