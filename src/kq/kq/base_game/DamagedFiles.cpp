/*
 * Moves unreadable saved files aside under numbered ".bad" names. A mutex guards the list of names
 * recorded by set_aside and tell_remade, and take_set_aside collects and empties it.
 */
#include "kq/base_game/DamagedFiles.h"

#include "kq/file_system/FileSystemManager.h"

namespace kq::base_game {

bool DamagedFiles::set_aside(resource_manager::BaseResourceStreamManager& streams,
                             const resource_manager::ResourceID& id)
{
    const auto& files = file_system::FileSystemManager::instance();
    // Tries numbers 1 to max_number in order, and a name whose write time can be read counts as
    // taken. For a save named "slot" with "slot.1.bad" present, the file goes to "slot.2.bad".
    for (int number = 1; number <= max_number; ++number) {
        const resource_manager::ResourceID bad(id.type(), id.m_name + "." + std::to_string(number) + ".bad",
                                               id.device_index());
        const file_system::Url bad_url = streams.resource_url(bad);
        int64_t time = 0;
        if (files.last_write_time(bad_url, time)) {
            continue;
        }
        // A failed rename stops the search at once rather than trying the next number; the file
        // stays and nothing is recorded.
        if (!files.replace_file(streams.resource_url(id), bad_url)) {
            return false;
        }
        // The lock covers only the list, which take_set_aside may swap out from another thread.
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_set_aside.push_back(id.m_name);
        return true;
    }
    return false;
}

void DamagedFiles::tell_remade(const std::string& name)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_set_aside.push_back(name);
}

std::vector<std::string> DamagedFiles::take_set_aside()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> names;
    // Swapping leaves the member empty, so each recorded name is handed out by exactly one call.
    names.swap(m_set_aside);
    return names;
}

bool DamagedFiles::exists_unopened(resource_manager::BaseResourceStreamManager& streams,
                                   const resource_manager::ResourceID& id)
{
    int64_t time = 0;
    // A readable write time shows the file exists; only then does a failed open count as
    // unreadable rather than missing.
    return streams.last_write_time(id, time) && !streams.open_input(id);
}

} // namespace kq::base_game
