/*
 * Mounts every "*.wqs" archive of a disk folder and answers reads from one map keyed by entry path
 * with A..Z lowered. The constructor loads each archive's ZipStorage in sorted order, then files
 * every record into the map, so a later archive's entry hides an earlier one of the same name.
 * Reads go to the storage holding the entry, and operations that would change the store throw.
 */
#include "kq/file_system_pc/PCZipFileSystem.h"

#include <algorithm>

#include "kq/Exception.h"
#include "kq/system_tools/Utf8.h"

namespace kq::file_system_pc {

namespace {

const char* const read_only = "u cannot do this inside zip archive";

} // namespace

PCZipFileSystem::PCZipFileSystem(const std::wstring& root)
    : m_disk(std::make_shared<PCFileSystem>())
{
    // Archives are listed and opened through a separate plain disk object, since ZipStorage reads
    // its archive via its parent's open_input, which on this object would search the map.
    std::vector<file_system::FileInfo> archives;
    m_disk->list_files(root + L"*.wqs", archives);
    // Sorting fixes the mount order, and so which duplicate name wins, whatever order the listing
    // returned.
    std::sort(archives.begin(), archives.end());
    for (const file_system::FileInfo& archive : archives) {
        try {
            auto storage = std::make_shared<storages::ZipStorage>(m_disk, archive.m_path);
            storage->load();
            m_storages.push_back(storage);
        } catch (const Exception& failure) {
            // The mount's own failure, saying which archive and what is wrong with it.
            KQ_THROW_UNREACHABLE("exception in archive " + system_tools::to_utf8(archive.m_path) + ": " +
                                 failure.message().format());
        }
    }
    // Counting first lets the map reserve once: archives of 3 and 5 records reserve room for 8,
    // and duplicates only leave room unused.
    std::size_t entries = 0;
    for (const auto& storage : m_storages) {
        entries += storage->files().size();
    }
    m_paths.reserve(entries);
    for (const auto& storage : m_storages) {
        // The map keeps pointers into each storage's record list, so those lists must not change
        // after this point.
        storage->for_each_file([this, &storage](const storages::BaseStorageFileData* file) {
            // A zip storage holds zip records only.
            add_file(storage, static_cast<const storages::ZipStorageFileData*>(file));
        });
    }
}

std::wstring PCZipFileSystem::lower_case(std::wstring path)
{
    // Only ASCII letters fold: "Data/MAP.Txt" becomes "data/map.txt", and other characters keep
    // their case.
    for (wchar_t& c : path) {
        if (c >= L'A' && c <= L'Z') {
            c = static_cast<wchar_t>(c - L'A' + L'a');
        }
    }
    return path;
}

void PCZipFileSystem::add_file(const std::shared_ptr<storages::ZipStorage>& storage,
                               const storages::ZipStorageFileData* file)
{
    // The key is lower-cased, but m_name keeps the name as stored.
    ZipFileEntry entry;
    entry.m_name = file->name;
    entry.m_storage = storage;
    entry.m_file = file;
    // A later entry of the same name replaces the earlier one.
    m_paths.insert_or_assign(lower_case(file->name), std::move(entry));
}

std::shared_ptr<std::istream> PCZipFileSystem::open_input(const std::wstring& path)
{
    // An unknown path gives nullptr rather than an exception.
    const auto found = m_paths.find(lower_case(path));
    if (found == m_paths.end()) {
        return nullptr;
    }
    return found->second.m_storage->open_input(*found->second.m_file);
}

std::shared_ptr<std::ostream> PCZipFileSystem::open_output(const std::wstring& path)
{
    // Unlike open_input, an unknown path throws, and a known one is passed to its storage.
    const auto found = m_paths.find(lower_case(path));
    if (found == m_paths.end()) {
        KQ_THROW_UNREACHABLE("path not found");
    }
    return found->second.m_storage->open_output(*found->second.m_file);
}

bool PCZipFileSystem::file_info(const std::wstring&, file_system::FileInfo&)
{
    KQ_THROW_NOT_IMPLEMENTED();
}

// Each changing operation throws with the same message instead of returning false.
bool PCZipFileSystem::create_directory(const std::wstring&)
{
    KQ_THROW_UNREACHABLE(read_only);
}

bool PCZipFileSystem::remove_directory(const std::wstring&)
{
    KQ_THROW_UNREACHABLE(read_only);
}

bool PCZipFileSystem::copy_file(const std::wstring&, const std::wstring&, bool)
{
    KQ_THROW_UNREACHABLE(read_only);
}

bool PCZipFileSystem::remove_file(const std::wstring&)
{
    KQ_THROW_UNREACHABLE(read_only);
}

std::string PCZipFileSystem::string_for(const std::wstring&)
{
    KQ_THROW_UNREACHABLE(read_only);
}

bool PCZipFileSystem::exists(const std::wstring&)
{
    KQ_THROW_NOT_IMPLEMENTED();
}

void PCZipFileSystem::add_archive(const std::wstring&)
{
    KQ_THROW_UNREACHABLE(read_only);
}

void PCZipFileSystem::remove_archive(const std::wstring&)
{
    KQ_THROW_UNREACHABLE(read_only);
}

} // namespace kq::file_system_pc
