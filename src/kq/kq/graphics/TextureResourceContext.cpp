#include "kq/graphics/TextureResourceContext.h"

#include "kq/Exception.h"
#include "kq/graphics/DeviceCodes.h"
#include "kq/graphics/GraphicsDevice.h"
#include "kq/graphics/GraphicsDeviceContext.h"
#include "kq/graphics/TextureLock.h"
#include "kq/image/Image.h"
#include "kq/image/ImageType.h"
#include "kq/resource_manager/ResourceContextManager.h"

namespace kq::graphics {

using image::Image;
using image::image_type;
using resource_manager::BaseResource;
using resource_manager::ResourceID;

namespace {

const low_level_logic::NamedId& rt_texture()
{
    static const low_level_logic::NamedId type("rt_texture");
    return type;
}

ResourceID renamed(const ResourceID& id, const std::string& name)
{
    ResourceID result = id;
    result.m_name = name;
    return result;
}

} // namespace

TextureResourceContext::TextureResourceContext(
    std::shared_ptr<resource_manager::BaseResourceStreamManager> stream_manager)
    : BaseResourceContext(std::move(stream_manager))
{
}

std::shared_ptr<BaseResource> TextureResourceContext::on_create_resource(const ResourceID& id)
{
    Image picture;
    if (const std::shared_ptr<std::istream> stream = stream_manager()->open_input(id)) {
        Image::load(*stream, image_type(id.m_name), picture, id.m_name);
    } else {
        // The fallback needs an extension in the file name itself.
        const size_t dot = id.m_name.find_last_of('.');
        const size_t slash = id.m_name.find_last_of('/');
        if (dot == std::string::npos || (slash != std::string::npos && slash > dot)) {
            return nullptr;
        }
        const std::string base = id.m_name.substr(0, dot);
        const ResourceID diffuse_id = renamed(id, base + "_diffuse" + id.m_name.substr(dot));
        const std::shared_ptr<std::istream> diffuse = stream_manager()->open_input(diffuse_id);
        if (!diffuse) {
            return nullptr;
        }
        ResourceID alpha_id = renamed(id, base + "_alpha.jpg");
        std::shared_ptr<std::istream> alpha = stream_manager()->open_input(alpha_id);
        if (!alpha) {
            alpha_id = renamed(id, base + "_alpha.png");
            alpha = stream_manager()->open_input(alpha_id);
        }
        if (alpha) {
            Image::load(*diffuse, image_type(diffuse_id.m_name), picture, diffuse_id.m_name);
            Image::load(*alpha, picture, image_type(alpha_id.m_name), alpha_id.m_name);
        } else {
            Image::load(*diffuse, image_type(id.m_name), picture, diffuse_id.m_name);
        }
    }

    GraphicsDevice& device = GraphicsDeviceContext::device_of(id);
    const std::shared_ptr<DeviceTexture> texture = device.create_texture();
    if (!texture) {
        KQ_THROW_UNREACHABLE("TextureResourceContext: the device made no texture for " + id.m_name);
    }
    // Under the requested id, also when it came from a "_diffuse" file.
    texture->set_id(id);

    const int32_t width = device.texture_size(picture.width());
    const int32_t height = device.texture_size(picture.height());
    if (width < picture.width() || height < picture.height()) {
        KQ_THROW_UNREACHABLE("TextureResourceContext: texture " + std::to_string(width) + "x"
                             + std::to_string(height) + " too small for " + id.m_name);
    }
    texture->allocate(uint32_t(width), uint32_t(height), tf_rgba8);
    {
        const TextureLock lock(texture, uint32_t(width), uint32_t(height));
        texture->write_pixels(picture.pixels().data(), 0, 0, uint32_t(picture.width()) * 4, 0, 0,
                              uint32_t(picture.width()), uint32_t(picture.height()));
    }
    return texture;
}

std::shared_ptr<DeviceTexture> get_texture(const std::string& name, uint8_t device_index)
{
    const std::shared_ptr<resource_manager::ResourceContextManager> manager =
        resource_manager::ResourceContextManager::current();
    if (!manager) {
        return nullptr;
    }
    return std::dynamic_pointer_cast<DeviceTexture>(manager->get_resource(ResourceID(rt_texture(), name, device_index)));
}

} // namespace kq::graphics
