#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <string>

#include "kq/graphics/DeviceTexture.h"
#include "kq/resource_manager/BaseResourceContext.h"

namespace kq::graphics {

// Creates textures ("rt_texture", "rt_logo", "rt_font_texture") on the device
// at the id's device index from PNG or JPEG files. A missing "name.ext" is
// looked for as "name_diffuse.ext" with an optional alpha map,
// "name_alpha.jpg" before "name_alpha.png"; when that is missing too there is
// no texture (an empty pointer, nothing thrown). The image lands in the
// top-left corner of a texture of the device's texture_size.
class TextureResourceContext : public resource_manager::BaseResourceContext
{
public:
    explicit TextureResourceContext(std::shared_ptr<resource_manager::BaseResourceStreamManager> stream_manager);

    // Throws the engine exception for a file that does not decode and for an
    // id whose device index names no device.
    std::shared_ptr<resource_manager::BaseResource> on_create_resource(const resource_manager::ResourceID& id) override;
};

// A PNG or JPEG picture (by the id's name) as a texture under the id, on the
// device at its device index; throws as on_create_resource does.
std::shared_ptr<DeviceTexture> texture_from_picture(const resource_manager::ResourceID& id, std::istream& picture);

// The texture ("rt_texture", name, device index) from the current resource
// context manager, loaded on first use; empty when there is none.
std::shared_ptr<DeviceTexture> get_texture(const std::string& name, uint8_t device_index);

} // namespace kq::graphics
