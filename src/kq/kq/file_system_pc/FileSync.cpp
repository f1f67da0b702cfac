/*
 * Flushes the stdio data into the descriptor first, so fsync pushes it to storage.
 */
#include "kq/file_system/FileSync.h"

#include <cerrno>

#include <unistd.h>

namespace kq::file_system {

bool sync_to_storage(std::FILE* file)
{
    if (file == nullptr || std::fflush(file) != 0) {
        return false;
    }
    int result;
    // A signal interruption is retried; any other error fails.
    do {
        result = ::fsync(::fileno(file));
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

} // namespace kq::file_system
