#pragma once

#include <memory>
#include <string>

#include <set>
#include <vector>

#include "kq/base_game/DamagedFiles.h"
#include "kq/resource_manager/BaseResourceContext.h"

namespace kq::base_game {

class OptionsFile;

// Creates and stores the options sets in the per-user folder. A default copy
// beside the executable that is newer than the user's file (or the only one)
// replaces it before it is read. A user's file that is there but does not
// read (too large, no permission, a folder, a pipe, a device) is first set
// aside under a numbered ".bad" name, and nothing is written over it.
class OptionsResourceContext : public resource_manager::BaseResourceContext
{
public:
    explicit OptionsResourceContext(std::shared_ptr<resource_manager::BaseResourceStreamManager> stream_manager);

    std::shared_ptr<resource_manager::BaseResource> on_create_resource(const resource_manager::ResourceID& id) override;
    // Through "temp_options_file", so a failed save leaves the previous file.
    // False, writing nothing, while an unreadable file could not be set aside.
    bool store_resource(const std::shared_ptr<resource_manager::BaseResource>& resource) override;

    // The names of the files set aside since the last call, to tell the player.
    std::vector<std::string> take_set_aside() { return m_damaged.take_set_aside(); }

private:
    void refresh_from_default(const resource_manager::ResourceID& id);
    bool is_unreadable(const resource_manager::ResourceID& id);

    DamagedFiles m_damaged;
    // Unreadable files that could not be set aside.
    std::set<resource_manager::ResourceID> m_kept;
};

// The options set of that file name (device 0); empty when neither the user's
// file nor a default copy exists.
std::shared_ptr<OptionsFile> get_options_file(const std::string& file_name);

} // namespace kq::base_game
