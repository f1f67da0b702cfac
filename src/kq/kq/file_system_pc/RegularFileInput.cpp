/*
 * Opens a path for binary reading only when the opened object is a regular file, giving a stdio
 * stream or nullptr.
 */
#include "kq/file_system/RegularFileInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kq/system_tools/Utf8.h"

namespace kq::file_system {

std::FILE* open_regular_file(const std::wstring& path)
{
    // O_NONBLOCK: a pipe without a writer would hold the open for ever.
    const int descriptor =
        ::open(system_tools::to_utf8(path).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        return nullptr;
    }
    struct stat status {};
    const int flags = ::fcntl(descriptor, F_GETFL);
    // The type is checked on the open descriptor, not the path, and blocking mode is restored so
    // later reads wait normally.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0
        || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(descriptor);
        return nullptr;
    }
    std::FILE* file = ::fdopen(descriptor, "rb");
    // On success the FILE owns the descriptor, and fclose closes it.
    if (file == nullptr) {
        ::close(descriptor);
    }
    return file;
}

} // namespace kq::file_system
