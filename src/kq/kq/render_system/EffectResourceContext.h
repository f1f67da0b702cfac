#pragma once

#include <memory>

#include "kq/resource_manager/BaseResourceContext.h"

namespace kq::render_system {

// Creates the effects ("rt_effect"); loading one loads the shaders it names.
class EffectResourceContext : public resource_manager::BaseResourceContext
{
public:
    explicit EffectResourceContext(std::shared_ptr<resource_manager::BaseResourceStreamManager> stream_manager);

    // Throws the engine exception when there is no file.
    std::shared_ptr<resource_manager::BaseResource> on_create_resource(const resource_manager::ResourceID& id) override;
};

} // namespace kq::render_system
