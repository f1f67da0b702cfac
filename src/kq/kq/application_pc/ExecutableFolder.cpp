/*
 * Reads the executable's path from the /proc/self/exe link and cuts it after the last slash.
 */
#include "kq/application_pc/ExecutableFolder.h"

#include <vector>

#include <unistd.h>

namespace kq::application_pc {

std::string executable_folder_path()
{
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            return std::string();
        }
        // readlink neither terminates the text nor reports truncation, so a result that fills the
        // buffer is retried with double the size: 256, 512, 1024 and on.
        if (static_cast<std::size_t>(length) < buffer.size()) {
            const std::string path(buffer.data(), static_cast<std::size_t>(length));
            const std::size_t slash = path.rfind('/');
            return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
        }
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace kq::application_pc
