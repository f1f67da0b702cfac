#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include <boost/filesystem/path.hpp>

namespace kq::data_generator {

// Everything the generator writes, collected first and then written in one
// go, in name order, so the output is the same on every run. Names are used
// exactly as the engine asks for them (the disk is case-sensitive).
class DataSet
{
public:
    // An entry of an archive (a "*.wqs" file of the data folder), stored.
    void add_archive_entry(const std::string& archive, const std::string& path, const std::string& bytes);
    // A file or an (empty) folder, relative to the output folder.
    void add_file(const std::string& path, const std::string& bytes);
    void add_folder(const std::string& path);

    // The byte total of an archive's entries whose paths start with prefix (and end with suffix).
    uint64_t archive_bytes(const std::string& archive, const std::string& prefix,
                           const std::string& suffix = "") const;
    // The size of one archive entry or file added before; throws when there is none.
    uint64_t entry_size(const std::string& archive, const std::string& path) const;
    const std::string& entry(const std::string& archive, const std::string& path) const;
    uint64_t file_size(const std::string& path) const;
    const std::string& file(const std::string& path) const;

    // Writes below root. A file whose bytes did not change is not touched, so
    // its last write time stays (the default options are compared by it).
    void write(const boost::filesystem::path& root) const;

private:
    std::map<std::string, std::map<std::string, std::string>> m_archives;
    std::map<std::string, std::string> m_files;
    std::set<std::string> m_folders;
};

} // namespace kq::data_generator
