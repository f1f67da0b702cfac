#pragma once

#include <memory>
#include <string>

#include "kq/resource_manager/BaseResourceContext.h"

namespace kq::base_game {

class LevelDesc;

// Creates the level descriptions; both level-description types read the same XML.
class LevelDescResourceContext : public resource_manager::BaseResourceContext
{
public:
    explicit LevelDescResourceContext(std::shared_ptr<resource_manager::BaseResourceStreamManager> stream_manager);

    // Empty when the file does not open.
    std::shared_ptr<resource_manager::BaseResource> on_create_resource(const resource_manager::ResourceID& id) override;
};

// The cached or newly loaded resource of that name (device 0); empty when it
// has no file or the name is empty.
std::shared_ptr<LevelDesc> get_level_desc(const std::string& name);

} // namespace kq::base_game
