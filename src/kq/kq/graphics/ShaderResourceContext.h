#pragma once

#include <memory>

#include "kq/resource_manager/BaseResourceContext.h"

namespace kq::graphics {

// Creates the pixel ("rt_pixel_shader") and vertex ("rt_vertex_shader")
// shaders of a device from their shader files; the device is the one at the
// id's device index.
class ShaderResourceContext : public resource_manager::BaseResourceContext
{
public:
    explicit ShaderResourceContext(std::shared_ptr<resource_manager::BaseResourceStreamManager> stream_manager);

    // Throws the engine exception when the file is missing, the id names no
    // device or its type is neither shader type.
    std::shared_ptr<resource_manager::BaseResource> on_create_resource(const resource_manager::ResourceID& id) override;
};

} // namespace kq::graphics
