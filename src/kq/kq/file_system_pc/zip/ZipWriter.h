#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace kq::file_system_pc::zip {

// Writes zip archives the store reads: entries stored as given, local headers
// and data in order, the central directory, then the end record, which closes
// the file when there is no comment (so readers take the central directory).
// Names are UTF-8; non-ASCII names carry the language flag (bit 11).
// The output is deterministic: every entry has the same fixed date.
class ZipWriter
{
public:
    struct Entry
    {
        std::wstring name;
        // The bytes as they lie in the archive.
        std::string data;
        // 0 stored; other methods are written as given, for readers' tests.
        uint16_t method = 0;
        // Used for methods other than 0; stored entries take data.size().
        uint32_t uncompressed_size = 0;
        // Flag bit 3: a data descriptor (with its signature) follows the data,
        // and the local header holds zero sizes unless sizes_in_local_header.
        bool data_descriptor = false;
        bool sizes_in_local_header = false;
    };

    void add_file(const std::wstring& name, const std::string& data);
    void add_entry(const Entry& entry);
    // A comment after the end record; the end record then no longer closes the file.
    void set_comment(const std::string& comment);

    std::string bytes() const;
    // True when every byte was written.
    bool write(std::ostream& out) const;

private:
    std::vector<Entry> m_entries;
    std::string m_comment;
};

} // namespace kq::file_system_pc::zip
