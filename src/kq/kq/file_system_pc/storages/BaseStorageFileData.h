#pragma once

namespace kq::file_system_pc::storages {

// One entry of a storage.
class BaseStorageFileData
{
public:
    virtual ~BaseStorageFileData() = default;
};

} // namespace kq::file_system_pc::storages
