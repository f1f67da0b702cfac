#pragma once

#include <memory>
#include <string>

#include "kq/resource_manager/BaseResourceContext.h"

namespace kq::base_game {

class OptionsFile;

// Creates and stores the options sets in the per-user folder. A default copy
// beside the executable that is newer than the user's file (or the only one)
// replaces it before it is read.
class OptionsResourceContext : public resource_manager::BaseResourceContext
{
public:
    explicit OptionsResourceContext(std::shared_ptr<resource_manager::BaseResourceStreamManager> stream_manager);

    std::shared_ptr<resource_manager::BaseResource> on_create_resource(const resource_manager::ResourceID& id) override;
    // Through "temp_options_file", so a failed save leaves the previous file.
    bool store_resource(const std::shared_ptr<resource_manager::BaseResource>& resource) override;

private:
    void refresh_from_default(const resource_manager::ResourceID& id);
};

// The options set of that file name (device 0); empty when neither the user's
// file nor a default copy exists.
std::shared_ptr<OptionsFile> get_options_file(const std::string& file_name);

} // namespace kq::base_game
