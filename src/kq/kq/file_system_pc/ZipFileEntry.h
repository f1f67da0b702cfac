#pragma once

#include <memory>
#include <string>

#include "kq/file_system_pc/storages/BaseStorage.h"
#include "kq/file_system_pc/storages/ZipStorageFileData.h"

namespace kq::file_system_pc {

// One mounted entry: its stored name, the storage holding it and its record there.
class ZipFileEntry
{
public:
    std::wstring m_name;
    std::shared_ptr<storages::BaseStorage> m_storage;
    const storages::ZipStorageFileData* m_file = nullptr;
};

} // namespace kq::file_system_pc
