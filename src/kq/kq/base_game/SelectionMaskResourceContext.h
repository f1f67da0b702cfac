#pragma once

#include <memory>
#include <string>

#include "kq/resource_manager/BaseResourceContext.h"

namespace kq::base_game {

class SelectionMask;

// Creates the selection masks from their raw files.
class SelectionMaskResourceContext : public resource_manager::BaseResourceContext
{
public:
    explicit SelectionMaskResourceContext(std::shared_ptr<resource_manager::BaseResourceStreamManager> stream_manager);

    // Empty when the file does not open.
    std::shared_ptr<resource_manager::BaseResource> on_create_resource(const resource_manager::ResourceID& id) override;
};

// The cached or newly loaded resource of that name (device 0); empty when it
// has no file or the name is empty.
std::shared_ptr<SelectionMask> get_selection_mask(const std::string& name);

} // namespace kq::base_game
