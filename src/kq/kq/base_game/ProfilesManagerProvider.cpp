/*
 * Keeps the program's one provider in a function-local static and turns the provider's list and
 * current profile into writes through the resource contexts that the current context manager gives
 * for their ids. The constructor fixes the list's id, so every lookup and save of the list uses
 * ("rt_profiles_manager", "default.pm", device 0). save_profiles wraps the store and hands its
 * outcome to the provider's notice; load_profiles_manager goes through get_profiles_manager with
 * the same name.
 */
#include "kq/base_game/ProfilesManagerProvider.h"

#include "kq/base_game/GameResourceTypes.h"
#include "kq/base_game/Profile.h"
#include "kq/base_game/ProfilesManager.h"
#include "kq/base_game/ProfilesResourceContext.h"
#include "kq/resource_manager/ResourceContextManager.h"

namespace kq::base_game {

namespace {

const char* const list_name = "default.pm";

std::shared_ptr<ProfilesManagerProvider>& current_provider()
{
    static std::shared_ptr<ProfilesManagerProvider> provider;
    return provider;
}

bool store_profiles(ProfilesManagerProvider& provider)
{
    const std::shared_ptr<resource_manager::ResourceContextManager> resources =
        resource_manager::ResourceContextManager::current();
    // Without a context manager nothing is written and the save counts as failed.
    if (!resources) {
        return false;
    }
    const std::shared_ptr<ProfilesManager>& manager = provider.manager();
    const auto list_context = resources->context_for(manager->id());
    if (!list_context) {
        return false;
    }
    list_context->unload_device(0);
    // The profile is stored even when the list failed; putting saved last in the conjunction keeps
    // the profile's store from being skipped, while either failure still makes the result false.
    bool saved = list_context->store_resource(manager);
    if (const std::shared_ptr<Profile>& profile = manager->current_profile()) {
        const auto profile_context = resources->context_for(profile->id());
        saved = profile_context && profile_context->store_resource(profile) && saved;
    }
    return saved;
}

} // namespace

ProfilesManagerProvider::ProfilesManagerProvider(BaseGameScreen* owner)
    : m_manager(std::make_shared<ProfilesManager>(owner))
{
    m_manager->set_id(resource_manager::ResourceID(rt_profiles_manager_id(), list_name, 0));
}

std::shared_ptr<ProfilesManagerProvider> ProfilesManagerProvider::current()
{
    return current_provider();
}

void ProfilesManagerProvider::set_current(std::shared_ptr<ProfilesManagerProvider> provider)
{
    current_provider() = std::move(provider);
}

void install_profiles_manager(BaseGameScreen* owner)
{
    ProfilesManagerProvider::set_current(std::make_shared<ProfilesManagerProvider>(owner));
}

void load_profiles_manager()
{
    // The returned pointer is dropped; the call is made only for the load it triggers.
    get_profiles_manager(list_name);
}

bool save_profiles(ProfilesManagerProvider& provider)
{
    const bool saved = store_profiles(provider);
    provider.save_failure_notice().record(saved);
    return saved;
}

} // namespace kq::base_game
