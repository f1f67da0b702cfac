#include "kq/base_game/ProfilesResourceContext.h"

#include "kq/Exception.h"
#include "kq/base_game/GameResourceTypes.h"
#include "kq/base_game/Profile.h"
#include "kq/base_game/ProfilesManager.h"
#include "kq/base_game/ProfilesManagerProvider.h"
#include "kq/base_game/StoreThroughTemporaryFile.h"
#include "kq/file_system/FileSystemManager.h"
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
        KQ_THROW_UNREACHABLE("ProfilesResourceContext::on_create_resource");
    }
    const std::shared_ptr<ProfilesManagerProvider> provider = ProfilesManagerProvider::current();
    if (!provider) {
        return nullptr;
    }
    const std::shared_ptr<std::istream> stream = stream_manager()->open_input(id);
    if (!stream) {
        return nullptr;
    }
    std::shared_ptr<resource_manager::BaseResource> resource;
    if (is_list) {
        resource = provider->manager();
    } else {
        resource = provider->manager()->create_current_profile();
    }
    resource->set_id(id);
    resource->set_size(resource_manager::stream_length(*stream));
    resource->load(*stream);
    return resource;
}

bool ProfilesResourceContext::store_resource(const std::shared_ptr<resource_manager::BaseResource>& resource)
{
    const resource_manager::ResourceID& id = resource->id();
    m_cache[id] = resource;
    if (auto* profile = dynamic_cast<Profile*>(resource.get())) {
        if (profile->is_unreadable()) {
            set_aside(id);
            profile->clear_unreadable();
        }
        return store_through_temporary_file(*stream_manager(), *resource, "temp_profile_file");
    }
    if (auto* list = dynamic_cast<ProfilesManager*>(resource.get())) {
        if (list->is_unreadable()) {
            set_aside(id);
            list->clear_unreadable();
        }
        return store_through_temporary_file(*stream_manager(), *resource, "temp_profile_manager_file");
    }
    return BaseResourceContext::store_resource(resource);
}

// The player may still want what the unreadable file held.
void ProfilesResourceContext::set_aside(const resource_manager::ResourceID& id)
{
    const resource_manager::ResourceID bad(id.type(), id.m_name + ".bad", id.device_index());
    file_system::FileSystemManager::instance().replace_file(stream_manager()->resource_url(id),
                                                            stream_manager()->resource_url(bad));
}

std::shared_ptr<Profile> get_profile(const std::string& name)
{
    const std::shared_ptr<resource_manager::ResourceContextManager> manager =
        resource_manager::ResourceContextManager::current();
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
