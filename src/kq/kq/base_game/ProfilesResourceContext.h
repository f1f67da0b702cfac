#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kq/base_game/DamagedFiles.h"
#include "kq/base_game/ProfilesManager.h"
#include "kq/resource_manager/BaseResourceContext.h"

namespace kq::base_game {

class Profile;
class ProfilesManager;

// Loads the program's profiles list (the provider's manager, not a new
// object) and the current player's profile; stores both through a temporary
// file. A file that is there but does not read (damaged, too large, no
// permission, a folder, a pipe, a device) is set aside under a numbered
// ".bad" name as soon as it is found, and nothing is ever written over it; a
// list set aside, or missing while profile files read, is made again from them.
class ProfilesResourceContext : public resource_manager::BaseResourceContext
{
public:
    explicit ProfilesResourceContext(std::shared_ptr<resource_manager::BaseResourceStreamManager> stream_manager);

    // Empty when the file does not open or no manager is installed (a list
    // set aside gives the rebuilt manager).
    std::shared_ptr<resource_manager::BaseResource> on_create_resource(const resource_manager::ResourceID& id) override;
    // False, writing nothing, while an unreadable file could not be set aside.
    bool store_resource(const std::shared_ptr<resource_manager::BaseResource>& resource) override;

    // The names of the files set aside since the last call, to tell the player.
    std::vector<std::string> take_set_aside() { return m_damaged.take_set_aside(); }

private:
    std::shared_ptr<resource_manager::BaseResource> recover_list(const resource_manager::ResourceID& id);
    std::shared_ptr<resource_manager::BaseResource> remake_missing_list(const resource_manager::ResourceID& id);
    std::vector<ProfilesManager::SavedProfile> readable_profiles();

    DamagedFiles m_damaged;
};

// The cached or newly loaded resource of that file name (device 0); empty
// when it has no file.
std::shared_ptr<Profile> get_profile(const std::string& name);
std::shared_ptr<ProfilesManager> get_profiles_manager(const std::string& name);

} // namespace kq::base_game
