/*
 * Maps resource ids to Urls through the path manager and opens them through the file-system
 * registry. url_of checks the type's folder and the name, and writable_url_of finds the file in a
 * type's writable folder. input_url_of and output_url_of choose between the two. Reads prefer the
 * writable file unless its Url is in the passed-over set, which pass_over_writable fills and a
 * successful output open clears. That set is the only state that changes, and its mutex guards it
 * because loading threads and the main thread share it.
 */
#include "kq/resource_manager/GameResourceStreamManager.h"

#include <exception>
#include <utility>

#include "kq/file_system/FileSystemManager.h"
#include "kq/resource_manager/ResourceNameValidation.h"

namespace kq::resource_manager {

using file_system::FileSystemManager;
using file_system::Url;

GameResourceStreamManager::GameResourceStreamManager(ResourcePathManager paths)
    : m_paths(std::move(paths))
{
}

bool GameResourceStreamManager::url_of(const ResourceID& id, Url& url) const
{
    m_paths.Path(id.type()); // raises for a type without a folder, whatever the name
    if (!is_valid_resource_name(id.m_name)) {
        return false;
    }
    url = m_paths.Path(id);
    return true;
}

bool GameResourceStreamManager::writable_url_of(const ResourceID& id, Url& url) const
{
    return is_valid_resource_name(id.m_name) && m_paths.writable_path(id, url);
}

bool GameResourceStreamManager::writable_input_url_of(const ResourceID& id, Url& url) const
{
    if (!writable_url_of(id, url)) {
        return false;
    }
    const std::lock_guard<std::mutex> lock(m_passed_over_mutex);
    return m_passed_over.count(url.text()) == 0;
}

bool GameResourceStreamManager::input_url_of(const ResourceID& id, Url& url) const
{
    if (!url_of(id, url)) {
        return false;
    }
    // The open neither waits nor reads; only a regular file opens.
    Url writable;
    if (writable_input_url_of(id, writable) && FileSystemManager::instance().open_input(writable)) {
        url = writable;
    }
    return true;
}

bool GameResourceStreamManager::output_url_of(const ResourceID& id, Url& url) const
{
    if (!url_of(id, url)) {
        return false;
    }
    Url writable;
    if (writable_url_of(id, writable)) {
        // The writable folder's Url is looked up again here so the folder itself, not the file,
        // can be made.
        const Url folder = m_paths.writable_folders().find(id.type())->second;
        if (const auto file_system = FileSystemManager::instance().file_system_for(folder.scheme())) {
            // A folder that cannot be made shows as a stream that does not open.
            try {
                if (!file_system->exists(folder.path())) {
                    file_system->create_directory(folder.path());
                }
            } catch (const std::exception&) {
            }
        }
        // The writable Url is used even when the folder could not be made; the open then fails and
        // the output call returns empty.
        url = writable;
    }
    return true;
}

std::shared_ptr<std::istream> GameResourceStreamManager::open_input(const ResourceID& id)
{
    Url url;
    if (!url_of(id, url)) {
        return nullptr;
    }
    // The writable copy wins when it opens; a refused name has already returned empty above.
    if (auto writable = open_writable_input(id)) {
        return writable;
    }
    return FileSystemManager::instance().open_input(url);
}

std::shared_ptr<std::ostream> GameResourceStreamManager::open_output(const ResourceID& id)
{
    Url url;
    auto stream = output_url_of(id, url) ? FileSystemManager::instance().open_output(url) : nullptr;
    if (stream) {
        // Only an output that actually opened clears the pass-over, so a failed write keeps the id
        // reading from its type's own folder.
        read_writable_again(id);
    }
    return stream;
}

std::shared_ptr<std::wistream> GameResourceStreamManager::open_wide_input(const ResourceID& id)
{
    Url url;
    if (!url_of(id, url)) {
        return nullptr;
    }
    Url writable;
    // Same order as open_input, spelled out here because open_writable_input gives only narrow
    // streams.
    if (writable_input_url_of(id, writable)) {
        if (auto stream = FileSystemManager::instance().open_wide_input(writable)) {
            return stream;
        }
    }
    return FileSystemManager::instance().open_wide_input(url);
}

std::shared_ptr<std::wostream> GameResourceStreamManager::open_wide_output(const ResourceID& id)
{
    Url url;
    auto stream = output_url_of(id, url) ? FileSystemManager::instance().open_wide_output(url) : nullptr;
    if (stream) {
        read_writable_again(id);
    }
    return stream;
}

Url GameResourceStreamManager::resource_url(const ResourceID& id)
{
    Url url = m_paths.Path(id);
    // For a refused name input_url_of returns false without touching url, so the path manager's
    // Url is returned as it stands. Otherwise it becomes the writable file when one opens there.
    input_url_of(id, url);
    return url;
}

Url GameResourceStreamManager::type_url(const low_level_logic::NamedId& type)
{
    return m_paths.Path(type);
}

bool GameResourceStreamManager::last_write_time(const ResourceID& id, int64_t& time)
{
    Url url;
    // The time comes from wherever a read would go, so a writable copy's time is reported once
    // that file exists.
    return input_url_of(id, url) && FileSystemManager::instance().last_write_time(url, time);
}

std::shared_ptr<std::istream> GameResourceStreamManager::open_writable_input(const ResourceID& id)
{
    Url writable;
    return writable_input_url_of(id, writable) ? FileSystemManager::instance().open_input(writable) : nullptr;
}

void GameResourceStreamManager::pass_over_writable(const ResourceID& id)
{
    Url writable;
    if (writable_url_of(id, writable)) {
        const std::lock_guard<std::mutex> lock(m_passed_over_mutex);
        // Keyed by the Url text, which holds no device index, so every device skips the same file.
        m_passed_over.insert(writable.text());
    }
}

// What stands at the name now is the file being written.
void GameResourceStreamManager::read_writable_again(const ResourceID& id)
{
    Url writable;
    if (writable_url_of(id, writable)) {
        const std::lock_guard<std::mutex> lock(m_passed_over_mutex);
        m_passed_over.erase(writable.text());
    }
}

} // namespace kq::resource_manager
