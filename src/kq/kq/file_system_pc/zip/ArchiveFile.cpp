/*
 * Opens a regular file read-only and reads it by absolute position with pread, which never moves
 * the descriptor's file offset; the descriptor is closed when the last shared owner goes.
 */
#include "kq/file_system_pc/zip/ArchiveFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kq::file_system_pc::zip {

std::shared_ptr<ArchiveFile> ArchiveFile::open(const std::string& path)
{
    // O_CLOEXEC keeps the descriptor out of child processes.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return nullptr;
    }
    struct stat status {};
    // A folder opens for reading too, and a pipe or a device could block.
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return nullptr;
    }
    return std::shared_ptr<ArchiveFile>(new ArchiveFile(descriptor));
}

ArchiveFile::ArchiveFile(int descriptor)
    : m_descriptor(descriptor)
{
}

ArchiveFile::~ArchiveFile()
{
    ::close(m_descriptor);
}

uint64_t ArchiveFile::read_at(uint64_t position, char* buffer, uint64_t count) const
{
    uint64_t got = 0;
    while (got < count) {
        const ssize_t part = pread(m_descriptor, buffer + got, size_t(count - got), off_t(position + got));
        // A read cut short by a signal is retried.
        if (part < 0 && errno == EINTR) {
            continue;
        }
        // Zero means end of file; any other error also stops the loop, and the caller sees a short
        // count.
        if (part <= 0) {
            break;
        }
        got += uint64_t(part);
    }
    return got;
}

} // namespace kq::file_system_pc::zip
