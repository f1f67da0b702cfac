#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "kq/file_system_pc/PCFileSystem.h"
#include "kq/file_system_pc/ZipFileEntry.h"
#include "kq/file_system_pc/storages/ZipStorage.h"

namespace kq::file_system_pc {

// The read-only store over every "*.wqs" archive of one disk folder, mounted
// in path order into one map keyed by the lower-cased entry path (the entry
// mounted last wins). Wide streams, listing and write times fall through to
// the disk; everything that would change the store refuses.
class PCZipFileSystem : public PCFileSystem
{
public:
    // root: a disk folder ending with "/". A broken archive stops the mount.
    explicit PCZipFileSystem(const std::wstring& root);

    std::shared_ptr<std::istream> open_input(const std::wstring& path) override;
    std::shared_ptr<std::ostream> open_output(const std::wstring& path) override;
    bool file_info(const std::wstring& path, file_system::FileInfo& info) override;
    bool create_directory(const std::wstring& path) override;
    bool remove_directory(const std::wstring& path) override;
    bool copy_file(const std::wstring& from, const std::wstring& to, bool overwrite) override;
    bool remove_file(const std::wstring& path) override;
    std::string string_for(const std::wstring& path) override;
    bool exists(const std::wstring& path) override;

    // Archives cannot be added or removed after the mount.
    virtual void add_archive(const std::wstring& path);
    virtual void remove_archive(const std::wstring& path);

    // A..Z to a..z, every other character kept.
    static std::wstring lower_case(std::wstring path);

private:
    void add_file(const std::shared_ptr<storages::ZipStorage>& storage, const storages::ZipStorageFileData* file);

    std::shared_ptr<PCFileSystem> m_disk;
    std::vector<std::shared_ptr<storages::ZipStorage>> m_storages;
    std::unordered_map<std::wstring, ZipFileEntry> m_paths;
};

} // namespace kq::file_system_pc
