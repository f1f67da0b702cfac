/*
 * Reads the link file from a folder and, when it names an acceptable address, starts xdg-open on
 * it through the given spawner. read_url reads and parses via link_url, and open adds the spawn.
 * open_link_file wires this to the executable's folder, a PosixProcessSpawner and the KQ_NO_LINK
 * setting.
 */
#include "kq/application_pc/LinkOpener.h"

#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

#include "kq/application/LinkFile.h"
#include "kq/file_system_pc/ExecutableFolder.h"
#include "kq/system_tools/Utf8.h"
#include "kq/application_pc/PosixProcessSpawner.h"

namespace kq::application_pc {

namespace {

// Far more than a link file holds; a bigger file is not one.
constexpr std::size_t max_link_file_size = 64 * 1024;

} // namespace

LinkOpener::LinkOpener(const std::string& folder, BaseProcessSpawner& spawner, bool enabled)
    : m_folder(folder)
    , m_spawner(spawner)
    , m_enabled(enabled)
{
}

std::string LinkOpener::read_url() const
{
    if (!m_enabled || m_folder.empty()) {
        return std::string();
    }
    const std::string path = m_folder + application::link_file_name;
    // O_NONBLOCK keeps a FIFO under this name from stalling the open.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        return std::string();
    }
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t count = read(descriptor, buffer, sizeof buffer);
        // End of file and a read error both stop reading; what was read so far is parsed.
        if (count <= 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(count));
        // A file over 64 KiB yields empty text, hence no address.
        if (text.size() > max_link_file_size) {
            text.clear();
            break;
        }
    }
    close(descriptor);
    return application::link_url(text);
}

bool LinkOpener::open() const
{
    const std::string url = read_url();
    if (url.empty()) {
        return false;
    }
    // The address goes as a single argument, never through a shell.
    return m_spawner.spawn({"xdg-open", url});
}

bool LinkOpener::link_enabled()
{
    return std::getenv("KQ_NO_LINK") == nullptr;
}

} // namespace kq::application_pc

namespace kq::application {

void open_link_file()
{
    application_pc::PosixProcessSpawner spawner;
    application_pc::LinkOpener(system_tools::to_utf8(file_system_pc::executable_folder()), spawner,
                               application_pc::LinkOpener::link_enabled())
        .open();
}

} // namespace kq::application
