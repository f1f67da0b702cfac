/*
 * Turns profile and list ids into loaded resources and writes them back, keeping damaged files out
 * of the way. on_create_resource opens the file: a missing list is remade from readable profile
 * files, and a file that exists but does not open is set aside (a list is then rebuilt). A file
 * that opens but loads as unreadable is set aside too. store_resource refuses to write while such
 * a file could not be set aside, so nothing ever replaces it. readable_profiles scans the profile
 * folder for recover_list and remake_missing_list.
 */
#include "kq/base_game/ProfilesResourceContext.h"

#include <exception>
#include <utility>

#include "kq/Exception.h"
#include "kq/base_game/GameResourceTypes.h"
#include "kq/base_game/Profile.h"
#include "kq/base_game/ProfilesManager.h"
#include "kq/base_game/ProfilesManagerProvider.h"
#include "kq/base_game/StoreThroughTemporaryFile.h"
#include "kq/file_system/BaseFileSystem.h"
#include "kq/file_system/FileInfo.h"
#include "kq/file_system/FileSystemManager.h"
#include "kq/system_tools/Utf8.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/resource_manager/StreamLength.h"

namespace kq::base_game {

ProfilesResourceContext::ProfilesResourceContext(
    std::shared_ptr<resource_manager::BaseResourceStreamManager> stream_manager)
    : BaseResourceContext(std::move(stream_manager))
{
}

std::shared_ptr<resource_manager::BaseResource> ProfilesResourceContext::on_create_resource(
    const resource_manager::ResourceID& id)
{
    const bool is_list = id.type() == rt_profiles_manager_id();
    if (!is_list && id.type() != rt_profile_id()) {
        // Only the two profile types are ever routed here; any other type is treated as a
        // programming error.
        KQ_THROW_UNREACHABLE("ProfilesResourceContext::on_create_resource");
    }
    const std::shared_ptr<ProfilesManagerProvider> provider = ProfilesManagerProvider::current();
    // Without an installed provider there is no manager to load into, so nothing is created.
    if (!provider) {
        return nullptr;
    }
    const std::shared_ptr<std::istream> stream = stream_manager()->open_input(id);
    if (!stream) {
        // The stream did not open: a file that is absent is told apart from one that is present
        // but cannot be opened.
        if (!DamagedFiles::exists_unopened(*stream_manager(), id)) {
            // A missing profile file gives an empty result; a missing list may be remade.
            return is_list ? remake_missing_list(id) : nullptr;
        }
        if (is_list) {
            return recover_list(id);
        }
        m_damaged.set_aside(*stream_manager(), id);
        return nullptr;
    }
    std::shared_ptr<resource_manager::BaseResource> resource;
    if (is_list) {
        // The list loads into the provider's own manager, so every holder of it sees the new
        // contents.
        resource = provider->manager();
    } else {
        resource = provider->manager()->create_current_profile();
    }
    resource->set_id(id);
    resource->set_size(resource_manager::stream_length(*stream));
    resource->load(*stream);
    if (auto* profile = dynamic_cast<Profile*>(resource.get()); profile && profile->is_unreadable()) {
        if (m_damaged.set_aside(*stream_manager(), id)) {
            // The flag is cleared only once the bad file is out of the way; otherwise a later
            // store_resource sees it still set and tries the set-aside again before writing.
            profile->clear_unreadable();
        }
    }
    if (auto* list = dynamic_cast<ProfilesManager*>(resource.get()); list && list->is_unreadable()) {
        return recover_list(id);
    }
    return resource;
}

// The list is set aside and made again from the profiles on disk. When it
// cannot be set aside it stays marked unreadable, so no save replaces it.
std::shared_ptr<resource_manager::BaseResource> ProfilesResourceContext::recover_list(
    const resource_manager::ResourceID& id)
{
    // Reached only from on_create_resource after it checked that a provider is installed.
    const std::shared_ptr<ProfilesManager>& list = ProfilesManagerProvider::current()->manager();
    list->set_id(id);
    // The list file is set aside before rebuilding, since the rebuild reads only the profile
    // files.
    const bool set_aside = m_damaged.set_aside(*stream_manager(), id);
    list->rebuild(readable_profiles());
    if (set_aside) {
        list->clear_unreadable();
    } else {
        list->mark_unreadable();
    }
    return list;
}

// A list that is gone (deleted, a dangling link) while players' profiles are
// on disk would lose them all: it is made again from them and told as a
// damaged one. Without a profile that reads it is a first start.
std::shared_ptr<resource_manager::BaseResource> ProfilesResourceContext::remake_missing_list(
    const resource_manager::ResourceID& id)
{
    std::vector<ProfilesManager::SavedProfile> profiles = readable_profiles();
    if (profiles.empty()) {
        // No readable profile means a first start: empty result and the manager is left untouched.
        return nullptr;
    }
    const std::shared_ptr<ProfilesManager>& list = ProfilesManagerProvider::current()->manager();
    list->set_id(id);
    list->rebuild(std::move(profiles));
    list->clear_unreadable();
    // The player is told the list was remade, as for a damaged one.
    m_damaged.tell_remade(id.m_name);
    return list;
}

std::vector<ProfilesManager::SavedProfile> ProfilesResourceContext::readable_profiles()
{
    std::vector<ProfilesManager::SavedProfile> found;
    const file_system::Url folder = stream_manager()->type_url(rt_profile_id());
    const auto files = file_system::FileSystemManager::instance().file_system_for(folder.scheme());
    // No file system for the folder's scheme, or a failed listing, counts as no profiles, which
    // makes a missing list a first start.
    if (!files) {
        return found;
    }
    std::vector<file_system::FileInfo> listed;
    try {
        files->list_files(folder.path() + L"/.*", listed);
    } catch (const std::exception&) {
        return found;
    }
    for (const file_system::FileInfo& info : listed) {
        // The file name after the last slash, e.g. L"/saves/profile_3.profile" gives
        // "profile_3.profile"; with no slash, npos + 1 wraps to 0 and the whole path is used.
        const std::string name = system_tools::to_utf8(info.m_path.substr(info.m_path.rfind(L'/') + 1));
        if (!ProfilesManager::is_profile_file_name(name)) {
            continue;
        }
        const resource_manager::ResourceID profile_id(rt_profile_id(), name, 0);
        int64_t written = 0;
        const std::shared_ptr<std::istream> stream = stream_manager()->open_input(profile_id);
        // Files that do not open or have no write time are skipped, since the newest-first order
        // needs the time.
        if (!stream || !stream_manager()->last_write_time(profile_id, written)) {
            continue;
        }
        // Without an owner only the name and the tag are read.
        Profile probe(std::wstring(), nullptr);
        probe.load(*stream);
        // Only profiles that read are kept, with the player name taken from the probe.
        if (!probe.is_unreadable()) {
            found.push_back({name, probe.m_name, written});
        }
    }
    return found;
}

bool ProfilesResourceContext::store_resource(const std::shared_ptr<resource_manager::BaseResource>& resource)
{
    const resource_manager::ResourceID& id = resource->id();
    // The resource is cached before any check, so it stays cached even when the store is refused.
    m_cache[id] = resource;
    if (auto* profile = dynamic_cast<Profile*>(resource.get())) {
        if (profile->is_unreadable()) {
            // While the damaged file is still in place, false is returned without writing, so it
            // is never overwritten.
            if (!m_damaged.set_aside(*stream_manager(), id)) {
                return false;
            }
            profile->clear_unreadable();
        }
        return store_through_temporary_file(*stream_manager(), *resource, "temp_profile_file");
    }
    if (auto* list = dynamic_cast<ProfilesManager*>(resource.get())) {
        if (list->is_unreadable()) {
            if (!m_damaged.set_aside(*stream_manager(), id)) {
                return false;
            }
            list->clear_unreadable();
        }
        return store_through_temporary_file(*stream_manager(), *resource, "temp_profile_manager_file");
    }
    // Resources of other types are stored the base context's way.
    return BaseResourceContext::store_resource(resource);
}

std::shared_ptr<Profile> get_profile(const std::string& name)
{
    const std::shared_ptr<resource_manager::ResourceContextManager> manager =
        resource_manager::ResourceContextManager::current();
    // An empty name is never looked up and gives an empty result.
    if (!manager || name.empty()) {
        return nullptr;
    }
    return std::dynamic_pointer_cast<Profile>(
        manager->get_resource(resource_manager::ResourceID(rt_profile_id(), name, 0)));
}

std::shared_ptr<ProfilesManager> get_profiles_manager(const std::string& name)
{
    const std::shared_ptr<resource_manager::ResourceContextManager> manager =
        resource_manager::ResourceContextManager::current();
    if (!manager || name.empty()) {
        return nullptr;
    }
    return std::dynamic_pointer_cast<ProfilesManager>(
        manager->get_resource(resource_manager::ResourceID(rt_profiles_manager_id(), name, 0)));
}

} // namespace kq::base_game
