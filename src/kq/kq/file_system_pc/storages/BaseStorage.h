/*
 * Interface for a container of entries: for_each_file hands each entry record to a callback, and
 * the open methods give a stream for one such record.
 */
#pragma once

#include <functional>
#include <istream>
#include <memory>
#include <ostream>

#include "kq/file_system_pc/storages/BaseStorageFileData.h"

namespace kq::file_system_pc::storages {

// A mounted container of entries.
class BaseStorage
{
public:
    using FileCallback = std::function<void(const BaseStorageFileData*)>;

    BaseStorage() = default;
    // Copying is disabled, so a storage is shared by pointer.
    BaseStorage(const BaseStorage&) = delete;
    BaseStorage& operator=(const BaseStorage&) = delete;
    virtual ~BaseStorage() = default;

    virtual void for_each_file(const FileCallback& callback) = 0;
    virtual std::shared_ptr<std::istream> open_input(const BaseStorageFileData& entry) = 0;
    virtual std::shared_ptr<std::ostream> open_output(const BaseStorageFileData& entry) = 0;
};

} // namespace kq::file_system_pc::storages
