#pragma once

#include <memory>
#include <string>

#include "kq/resource_manager/BaseResourceContext.h"

namespace kq::base_game {

class Profile;
class ProfilesManager;

// Loads the program's profiles list (the provider's manager, not a new
// object) and the current player's profile; stores both through a temporary
// file. An unreadable file is kept aside as name + ".bad" before the first
// save overwrites it.
class ProfilesResourceContext : public resource_manager::BaseResourceContext
{
public:
    explicit ProfilesResourceContext(std::shared_ptr<resource_manager::BaseResourceStreamManager> stream_manager);

    // Empty when the file does not open or no manager is installed.
    std::shared_ptr<resource_manager::BaseResource> on_create_resource(const resource_manager::ResourceID& id) override;
    bool store_resource(const std::shared_ptr<resource_manager::BaseResource>& resource) override;

private:
    void set_aside(const resource_manager::ResourceID& id);
};

// The cached or newly loaded resource of that file name (device 0); empty
// when it has no file.
std::shared_ptr<Profile> get_profile(const std::string& name);
std::shared_ptr<ProfilesManager> get_profiles_manager(const std::string& name);

} // namespace kq::base_game
