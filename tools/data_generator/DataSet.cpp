/*
 * Collects everything the generator produces in memory and writes it under a root folder. The add
 * methods fill three sorted containers, and the lookups read them back and throw on unknown names.
 * write creates the folders and writes the plain files. It then builds each archive as a zip,
 * reads it back through the engine's zip storage, and writes an index beside it. Every write goes
 * through write_file_if_changed, which leaves a file with identical bytes alone and otherwise
 * writes a ".tmp" file and renames it over the target.
 */
#include "DataSet.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include <boost/filesystem/operations.hpp>

#include "kq/file_system_pc/PCFileSystem.h"
#include "kq/file_system_pc/storages/ZipStorage.h"
#include "kq/file_system_pc/zip/ZipIndexWriter.h"
#include "kq/file_system_pc/zip/ZipWriter.h"
#include "kq/system_tools/Utf8.h"

namespace kq::data_generator {

namespace {

std::string read_file(const boost::filesystem::path& path)
{
    // A missing or unreadable file comes back empty, and the comparison below then usually treats
    // it as changed.
    std::ifstream in(path.string(), std::ios::binary);
    if (!in) {
        return std::string();
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file_if_changed(const boost::filesystem::path& path, const std::string& bytes)
{
    // The size is checked first, so a file of a different length is never read.
    if (boost::filesystem::is_regular_file(path) && boost::filesystem::file_size(path) == bytes.size() &&
        read_file(path) == bytes) {
        return;
    }
    boost::filesystem::create_directories(path.parent_path());
    // Bytes go to a temporary file first, so the target is replaced only after every byte has been
    // written.
    const boost::filesystem::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary.string(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // The stream is flushed before its state is tested, so a failure in the final buffered
        // write is also caught.
        out.flush();
        if (!out) {
            throw std::runtime_error("cannot write " + temporary.string());
        }
    }
    boost::filesystem::rename(temporary, path);
}

} // namespace

void DataSet::add_archive_entry(const std::string& archive, const std::string& path, const std::string& bytes)
{
    // Two content areas writing one entry differently would silently lose one of them.
    auto& entries = m_archives[archive];
    const auto existing = entries.find(path);
    // Adding the same bytes twice is allowed; only a conflicting second version throws.
    if (existing != entries.end() && existing->second != bytes) {
        throw std::runtime_error("two different entries for " + archive + "/" + path);
    }
    entries[path] = bytes;
}

void DataSet::add_file(const std::string& path, const std::string& bytes)
{
    // Unlike an archive entry, a file added twice keeps the last bytes without complaint.
    m_files[path] = bytes;
}

void DataSet::add_folder(const std::string& path)
{
    m_folders.insert(path);
}

uint64_t DataSet::archive_bytes(const std::string& archive, const std::string& prefix, const std::string& suffix) const
{
    uint64_t total = 0;
    const auto found = m_archives.find(archive);
    if (found != m_archives.end()) {
        for (const auto& [path, bytes] : found->second) {
            // Both ends must match, and the length test stops the prefix and suffix from
            // overlapping. With prefix "fonts/" and suffix ".png", "fonts/a.png" counts and
            // "fonts/a.ttfd" does not; empty strings count every entry.
            if (path.compare(0, prefix.size(), prefix) == 0 && path.size() >= prefix.size() + suffix.size() &&
                path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0) {
                total += bytes.size();
            }
        }
    }
    return total;
}

uint64_t DataSet::entry_size(const std::string& archive, const std::string& path) const
{
    return entry(archive, path).size();
}

const std::string& DataSet::entry(const std::string& archive, const std::string& path) const
{
    const auto found = m_archives.find(archive);
    if (found != m_archives.end()) {
        const auto bytes = found->second.find(path);
        if (bytes != found->second.end()) {
            return bytes->second;
        }
    }
    throw std::runtime_error("no entry " + path + " in " + archive);
}

uint64_t DataSet::file_size(const std::string& path) const
{
    const auto found = m_files.find(path);
    if (found == m_files.end()) {
        throw std::runtime_error("no file " + path);
    }
    return found->second.size();
}

const std::string& DataSet::file(const std::string& path) const
{
    const auto found = m_files.find(path);
    if (found == m_files.end()) {
        throw std::runtime_error("no file " + path);
    }
    return found->second;
}

void DataSet::write(const boost::filesystem::path& root) const
{
    // Folders come first, so an empty folder exists even when no file lands in it.
    for (const std::string& folder : m_folders) {
        boost::filesystem::create_directories(root / folder);
    }
    for (const auto& [path, bytes] : m_files) {
        write_file_if_changed(root / path, bytes);
    }
    for (const auto& [archive, entries] : m_archives) {
        file_system_pc::zip::ZipWriter writer;
        // Entries are added in map order, so identical input gives identical archive bytes and the
        // unchanged check can skip them.
        for (const auto& [path, bytes] : entries) {
            writer.add_file(system_tools::from_utf8(path), bytes);
        }
        const boost::filesystem::path archive_path = root / archive;
        write_file_if_changed(archive_path, writer.bytes());

        // The index lists what the archive's own records say, read back by the engine.
        file_system_pc::storages::ZipStorage storage(std::make_shared<file_system_pc::PCFileSystem>(),
                                                     system_tools::from_utf8(archive_path.string()));
        // The archive is scanned from disk after writing; an entry count different from the map's
        // throws instead of writing an index.
        storage.scan();
        if (storage.files().size() != entries.size()) {
            throw std::runtime_error("archive " + archive + " does not read back");
        }
        std::ostringstream index;
        if (!file_system_pc::zip::ZipIndexWriter::write(index, storage.files())) {
            throw std::runtime_error("cannot make the index of " + archive);
        }
        // The index sits next to the archive, under its name with ".cache" appended.
        write_file_if_changed(archive_path.string() + ".cache", index.str());
    }
}

} // namespace kq::data_generator
