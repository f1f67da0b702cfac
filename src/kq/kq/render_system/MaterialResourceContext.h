#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kq/resource_manager/BaseResourceContext.h"

namespace kq::render_system {

class Material;

// Creates the materials ("rt_material"); loading one loads its effects.
class MaterialResourceContext : public resource_manager::BaseResourceContext
{
public:
    explicit MaterialResourceContext(std::shared_ptr<resource_manager::BaseResourceStreamManager> stream_manager);

    // Throws the engine exception when there is no file.
    std::shared_ptr<resource_manager::BaseResource> on_create_resource(const resource_manager::ResourceID& id) override;
};

// The material ("rt_material", name, device index) from the current resource
// context manager, loaded on first use; empty without a manager or context.
std::shared_ptr<Material> get_material(const std::string& name, uint8_t device_index);

} // namespace kq::render_system
