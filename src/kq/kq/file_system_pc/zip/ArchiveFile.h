#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace kq::file_system_pc::zip {

// An archive file open once for reading, shared by all its entry streams:
// reads at a position do not move a shared file position, so any thread
// may read through it at the same time.
class ArchiveFile
{
public:
    // Null when the file does not open.
    static std::shared_ptr<ArchiveFile> open(const std::string& path);
    ~ArchiveFile();

    ArchiveFile(const ArchiveFile&) = delete;
    ArchiveFile& operator=(const ArchiveFile&) = delete;

    // Reads up to `count` bytes at `position`; fewer where the file ends or fails there.
    uint64_t read_at(uint64_t position, char* buffer, uint64_t count) const;

private:
    explicit ArchiveFile(int descriptor);

    int m_descriptor;
};

} // namespace kq::file_system_pc::zip
