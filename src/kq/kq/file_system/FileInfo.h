#pragma once

#include <cstdint>
#include <string>

#include "kq/system_tools/DateTime.h"

namespace kq::file_system {

// What a file system reports of one file.
class FileInfo
{
public:
    // Holds the current local date and time and an empty path.
    FileInfo();

    // Ordered by path alone, ordinal comparison of the wide characters.
    bool operator<(const FileInfo& other) const { return m_path < other.m_path; }

    system_tools::DateTime m_last_write_time;
    // The file's size in bytes, low 32 bits.
    uint32_t m_size = 0;
    std::wstring m_path;
};

} // namespace kq::file_system
