#pragma once

#include <cstdint>
#include <string>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include "kq/file_system_pc/storages/BaseStorageFileData.h"

namespace kq::file_system_pc::storages {

// One zip entry: its path inside the archive (letter case kept), the archive
// position of its first data byte and its byte count.
class ZipStorageFileData : public BaseStorageFileData
{
public:
    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/)
    {
        ar& boost::serialization::make_nvp("name", name);
        ar& boost::serialization::make_nvp("offset", offset);
        ar& boost::serialization::make_nvp("size", size);
    }

    std::wstring name;
    uint64_t offset = 0;
    uint32_t size = 0;
};

} // namespace kq::file_system_pc::storages
