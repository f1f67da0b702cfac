/*
 * Keeps a map from scheme to file system and forwards each Url operation to the file system its
 * scheme names, passing only the Url's path. Copies between two file systems stream the bytes
 * through a fixed buffer. Replaces never cross file systems.
 */
#include "kq/file_system/FileSystemManager.h"

namespace kq::file_system {

FileSystemManager::~FileSystemManager() = default;

FileSystemManager& FileSystemManager::instance()
{
    // A function-local static: it is built on the first call and shared by every caller after
    // that.
    static FileSystemManager manager;
    return manager;
}

void FileSystemManager::register_file_system(const std::wstring& scheme,
                                             const std::shared_ptr<BaseFileSystem>& file_system)
{
    m_file_systems[scheme] = file_system;
}

std::shared_ptr<BaseFileSystem> FileSystemManager::file_system_for(const std::wstring& scheme) const
{
    const auto found = m_file_systems.find(scheme);
    // find is used rather than operator[], so an unregistered scheme yields an empty pointer and
    // inserts nothing.
    return found == m_file_systems.end() ? nullptr : found->second;
}

std::shared_ptr<std::istream> FileSystemManager::open_input(const Url& url) const
{
    const auto file_system = file_system_for(url.scheme());
    return file_system ? file_system->open_input(url.path()) : nullptr;
}

std::shared_ptr<std::ostream> FileSystemManager::open_output(const Url& url) const
{
    const auto file_system = file_system_for(url.scheme());
    return file_system ? file_system->open_output(url.path()) : nullptr;
}

std::shared_ptr<std::wistream> FileSystemManager::open_wide_input(const Url& url) const
{
    const auto file_system = file_system_for(url.scheme());
    return file_system ? file_system->open_wide_input(url.path()) : nullptr;
}

std::shared_ptr<std::wostream> FileSystemManager::open_wide_output(const Url& url) const
{
    const auto file_system = file_system_for(url.scheme());
    return file_system ? file_system->open_wide_output(url.path()) : nullptr;
}

std::shared_ptr<std::ostream> FileSystemManager::open_new_output(const Url& url) const
{
    const auto file_system = file_system_for(url.scheme());
    return file_system ? file_system->open_new_output(url.path()) : nullptr;
}

bool FileSystemManager::last_write_time(const Url& url, int64_t& time) const
{
    const auto file_system = file_system_for(url.scheme());
    return file_system && file_system->last_write_time(url.path(), time);
}

bool FileSystemManager::remove_file(const Url& url) const
{
    const auto file_system = file_system_for(url.scheme());
    return file_system && file_system->remove_file(url.path());
}

bool FileSystemManager::copy_file(const Url& from, const Url& to, bool overwrite) const
{
    const auto source = file_system_for(from.scheme());
    const auto target = file_system_for(to.scheme());
    if (!source || !target) {
        return false;
    }
    // The same pointer means the same file system, and it copies natively, applying overwrite
    // itself.
    if (source == target) {
        return source->copy_file(from.path(), to.path(), overwrite);
    }
    // This is checked before opening, because the target's open_output may replace whatever stands
    // there.
    if (!overwrite && target->exists(to.path())) {
        return false;
    }
    const auto input = source->open_input(from.path());
    if (!input) {
        return false;
    }
    const auto output = target->open_output(to.path());
    if (!output) {
        return false;
    }
    char buffer[64 * 1024];
    // Loops while the input is good. The last read sets eof and fail but still reports a partial
    // count, which is written before the loop ends. Example: a 100 000-byte file reads 65 536
    // bytes, then 34 464.
    while (*input) {
        input->read(buffer, sizeof(buffer));
        if (input->gcount() > 0) {
            output->write(buffer, input->gcount());
        }
    }
    output->flush();
    // Running out of data only sets eof and fail, so only bad marks a read error. The output must
    // still be good after the flush.
    return !input->bad() && output->good();
}

bool FileSystemManager::replace_file(const Url& from, const Url& to) const
{
    const auto source = file_system_for(from.scheme());
    // An unknown source scheme fails here. So do two schemes that resolve to different file system
    // objects.
    if (!source || source != file_system_for(to.scheme())) {
        return false;
    }
    return source->replace_file(from.path(), to.path());
}

bool FileSystemManager::overwrite_file(const Url& url, const std::string& bytes) const
{
    const auto file_system = file_system_for(url.scheme());
    return file_system && file_system->overwrite_file(url.path(), bytes);
}

} // namespace kq::file_system
