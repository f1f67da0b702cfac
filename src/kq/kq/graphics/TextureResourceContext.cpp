/*
 * Loads textures for the resource manager. on_create_resource opens the colour file, or the
 * "_diffuse" file with an optional alpha map, and passes the streams to make_texture. make_texture
 * decodes the picture as BGRA through a callback that creates, sizes and locks the device texture
 * once the picture size is known, then chooses where the pixels go. After decoding, the alpha map
 * fills byte 3 of each pixel, and a private buffer is turned red-first and copied into the
 * texture. texture_from_picture takes a ready stream, and get_texture finds textures by name.
 */
#include "kq/graphics/TextureResourceContext.h"

#include <memory>
#include <optional>
#include <utility>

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

// Made once and shared by every get_texture call.
const low_level_logic::NamedId& rt_texture()
{
    static const low_level_logic::NamedId type("rt_texture");
    return type;
}

// The copy keeps the id's type and device index; only the name changes.
ResourceID renamed(const ResourceID& id, const std::string& name)
{
    ResourceID result = id;
    result.m_name = name;
    return result;
}

// The picture (with its alpha map when there is one) as a texture on the
// id's device, under the id.
std::shared_ptr<DeviceTexture> make_texture(const ResourceID& id, const ResourceID& picture_id, std::istream& picture,
                                            const ResourceID& alpha_id, std::istream* alpha)
{
    // Without an alpha map the colour file decodes by the requested name's type.
    const image::ImageType type = image_type(alpha ? picture_id.m_name : id.m_name);

    // The device is resolved before the alpha map is read or any pixel is decoded.
    GraphicsDevice& device = GraphicsDeviceContext::device_of(id);
    std::shared_ptr<DeviceTexture> texture;
    // An alpha map is read first: one of another size fails before the device makes a texture.
    const image::RawPixels alpha_map =
        alpha ? Image::read_alpha(*alpha, image_type(alpha_id.m_name), alpha_id.m_name) : image::RawPixels();
    // The pixels are decoded straight into the texture where it takes them in
    // place; elsewhere into a buffer of ours, then copied.
    std::optional<TextureLock> lock;
    // Stays empty when the decoder writes straight into the texture; its non-emptiness later
    // decides whether the swap and copy run.
    std::unique_ptr<uint8_t[]> own;
    // Set by the callback; apply_alpha uses it afterwards, so it must point at the memory the
    // decoder actually wrote.
    image::PixelTarget target;
    uint32_t picture_width = 0;
    uint32_t picture_height = 0;
    // The callback runs with the picture's size before any pixel is written; its third argument is
    // not used here.
    Image::decode_bgra(
        picture, type,
        [&](uint32_t width, uint32_t height, uint32_t) {
            if (alpha) {
                Image::check_alpha(alpha_map, width, height, alpha_id.m_name);
            }
            texture = device.create_texture();
            if (!texture) {
                KQ_THROW_UNREACHABLE("TextureResourceContext: the device made no texture for " + id.m_name);
            }
            // Under the requested id, also when it came from a "_diffuse" file.
            texture->set_id(id);
            const int32_t texture_width = device.texture_size(int32_t(width));
            const int32_t texture_height = device.texture_size(int32_t(height));
            // A device size smaller than the picture throws; a larger one leaves the image in the
            // top-left corner, and the rest of the texture is not written here.
            if (texture_width < int32_t(width) || texture_height < int32_t(height)) {
                KQ_THROW_UNREACHABLE("TextureResourceContext: texture " + std::to_string(texture_width) + "x"
                                     + std::to_string(texture_height) + " too small for " + id.m_name);
            }
            texture->allocate(uint32_t(texture_width), uint32_t(texture_height), tf_rgba8);
            // The lock covers the whole texture and is held until make_texture returns, through
            // the alpha and copy steps, and is also released when an exception leaves.
            lock.emplace(texture, uint32_t(texture_width), uint32_t(texture_height));
            picture_width = width;
            picture_height = height;
            // In-place decoding is tried only when texture and picture sizes match;
            // texels_in_place may still give null, and then the private buffer is used.
            if (uint32_t(texture_width) == width && uint32_t(texture_height) == height) {
                uint32_t pitch = 0;
                if (uint8_t* texels = texture->texels_in_place(pitch)) {
                    target = {texels, pitch};
                    return target;
                }
            }
            // Rows are packed with no padding, for example a 100x50 picture takes 20000 bytes with
            // a pitch of 400.
            own.reset(new uint8_t[size_t(width) * height * 4]);
            target = {own.get(), size_t(width) * 4};
            return target;
        },
        picture_id.m_name);
    // The alpha map's size was already checked inside the callback, so this only writes byte 3 of
    // each pixel at the target's pitch.
    if (alpha) {
        Image::apply_alpha(alpha_map, target, picture_width, picture_height, alpha_id.m_name);
    }
    if (own) {
        // write_pixels takes red first.
        uint8_t* pixel = own.get();
        // Swapping bytes 0 and 2 turns each BGRA pixel into RGBA; pixels decoded in place keep the
        // decoder's order.
        for (size_t i = size_t(picture_width) * picture_height; i > 0; --i, pixel += 4) {
            std::swap(pixel[0], pixel[2]);
        }
        // Copies the picture-sized rectangle, with a source pitch of width * 4, to (0, 0) of the
        // texture.
        texture->write_pixels(own.get(), 0, 0, picture_width * 4, 0, 0, picture_width, picture_height);
    }
    return texture;
}

} // namespace

TextureResourceContext::TextureResourceContext(
    std::shared_ptr<resource_manager::BaseResourceStreamManager> stream_manager)
    : BaseResourceContext(std::move(stream_manager))
{
}

std::shared_ptr<BaseResource> TextureResourceContext::on_create_resource(const ResourceID& id)
{
    ResourceID picture_id = id;
    std::shared_ptr<std::istream> picture = stream_manager()->open_input(id);
    // alpha_id only matters when alpha is set; with no alpha stream the texture has no separate
    // alpha map.
    ResourceID alpha_id = id;
    std::shared_ptr<std::istream> alpha;
    if (!picture) {
        // The fallback needs an extension in the file name itself.
        const size_t dot = id.m_name.find_last_of('.');
        const size_t slash = id.m_name.find_last_of('/');
        // A dot that lies before the last slash belongs to a directory, as in "dir.v2/wall", so
        // there is no extension and no fallback.
        if (dot == std::string::npos || (slash != std::string::npos && slash > dot)) {
            return nullptr;
        }
        const std::string base = id.m_name.substr(0, dot);
        // For "maps/wall.png" this opens "maps/wall_diffuse.png", then "maps/wall_alpha.jpg" and,
        // failing that, "maps/wall_alpha.png"; the alpha extensions do not follow the picture's.
        picture_id = renamed(id, base + "_diffuse" + id.m_name.substr(dot));
        picture = stream_manager()->open_input(picture_id);
        if (!picture) {
            return nullptr;
        }
        alpha_id = renamed(id, base + "_alpha.jpg");
        alpha = stream_manager()->open_input(alpha_id);
        if (!alpha) {
            alpha_id = renamed(id, base + "_alpha.png");
            alpha = stream_manager()->open_input(alpha_id);
        }
    }
    return make_texture(id, picture_id, *picture, alpha_id, alpha.get());
}

std::shared_ptr<DeviceTexture> texture_from_picture(const ResourceID& id, std::istream& picture)
{
    // Without an alpha map the picture's type comes from id's own name.
    return make_texture(id, id, picture, id, nullptr);
}

std::shared_ptr<DeviceTexture> get_texture(const std::string& name, uint8_t device_index)
{
    const std::shared_ptr<resource_manager::ResourceContextManager> manager =
        resource_manager::ResourceContextManager::current();
    // With no current manager the result is empty and nothing is loaded.
    if (!manager) {
        return nullptr;
    }
    // The cast gives an empty pointer both when get_resource returns nothing and when the resource
    // is not a DeviceTexture.
    return std::dynamic_pointer_cast<DeviceTexture>(manager->get_resource(ResourceID(rt_texture(), name, device_index)));
}

} // namespace kq::graphics
