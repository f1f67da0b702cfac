#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "kq/file_system/BaseFileSystem.h"
#include "kq/file_system_pc/storages/BaseStorage.h"
#include "kq/file_system_pc/storages/ZipStorageFileData.h"
#include "kq/file_system_pc/zip/ArchiveFile.h"

namespace kq::file_system_pc::storages {

// One zip archive of stored entries. Its entry list comes from the index file
// beside it (archive path + ".cache") when that fits the archive, else from
// the archive's central directory (when the end record closes the file) or a
// walk over its records. Every entry listed lies inside the archive.
class ZipStorage : public BaseStorage
{
public:
    ZipStorage(const std::shared_ptr<file_system::BaseFileSystem>& parent, const std::wstring& archive_path);

    // load_cache, then scan when there is no usable index.
    void load();
    // True when the index file exists, reads, and every record lies inside the archive.
    bool load_cache();
    // Reads the list from the archive itself; raises ZipException when it is broken.
    void scan();

    void for_each_file(const FileCallback& callback) override;
    std::shared_ptr<std::istream> open_input(const BaseStorageFileData& entry) override;
    std::shared_ptr<std::ostream> open_output(const BaseStorageFileData& entry) override;

    const std::vector<ZipStorageFileData>& files() const { return m_files; }

private:
    // The archive open once, when it lies on the disk; null elsewhere.
    std::shared_ptr<zip::ArchiveFile> shared_file();

    std::shared_ptr<file_system::BaseFileSystem> m_parent;
    std::wstring m_archive_path;
    std::vector<ZipStorageFileData> m_files;
    // Entries open from the loading thread and the main thread alike.
    std::mutex m_file_mutex;
    std::shared_ptr<zip::ArchiveFile> m_file;
};

} // namespace kq::file_system_pc::storages
