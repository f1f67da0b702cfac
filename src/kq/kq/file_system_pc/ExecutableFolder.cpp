/*
 * Finds the running program's folder by reading the /proc/self/exe link, which holds the
 * executable's path.
 */
#include "kq/file_system_pc/ExecutableFolder.h"

#include <string>

#include <unistd.h>

#include "kq/system_tools/Utf8.h"

namespace kq::file_system_pc {

std::wstring executable_folder()
{
    std::string buffer(4096, '\0');
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            return std::wstring();
        }
        // readlink neither terminates nor reports a cut, so a result that fills the buffer may be
        // truncated; the buffer is doubled and read again.
        if (static_cast<std::size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(length));
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    const std::size_t slash = buffer.rfind('/');
    if (slash == std::string::npos) {
        return std::wstring();
    }
    return system_tools::from_utf8(buffer.substr(0, slash + 1));
}

} // namespace kq::file_system_pc
