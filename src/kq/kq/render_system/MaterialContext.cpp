/*
 * Builds the default per-drawable state and resolves textures read from an archive into channels.
 * color and secondary_color start at (1, 1, 1, 1), the two additive colours at (0, 0, 0, 0), and
 * each texture matrix is Matrix4x4(1.0f).
 */
#include "kq/render_system/MaterialContext.h"

#include <string>

#include "kq/Exception.h"
#include "kq/resource_manager/ResourceContextManager.h"

namespace kq::render_system {

MaterialContext::MaterialContext()
    : additive_color(0.0f, 0.0f, 0.0f, 0.0f)
    , color(1.0f, 1.0f, 1.0f, 1.0f)
    , secondary_color(1.0f, 1.0f, 1.0f, 1.0f)
    , secondary_additive_color(0.0f, 0.0f, 0.0f, 0.0f)
{
    texture_matrices.fill(mathematics::Matrix4x4<float>(1.0f));
}

std::shared_ptr<MaterialContext> MaterialContext::clone() const
{
    return std::make_shared<MaterialContext>(*this);
}

void MaterialContext::set_texture_from_archive(int32_t channel, const resource_manager::ResourceID& texture_id)
{
    // The check runs before any lookup, so a bad index never reaches the array. With channel_count
    // 5, only 0 to 4 pass.
    if (channel < 0 || channel >= channel_count) {
        KQ_THROW_UNREACHABLE("MaterialContext: channel " + std::to_string(channel) + " outside 0 to "
                             + std::to_string(channel_count - 1));
    }
    std::shared_ptr<graphics::DeviceTexture> texture;
    // A missing manager, or a resource that is not a DeviceTexture, leaves texture empty. That
    // empty pointer then clears the channel rather than keeping its earlier texture.
    if (const auto manager = resource_manager::ResourceContextManager::current()) {
        texture = std::dynamic_pointer_cast<graphics::DeviceTexture>(manager->get_resource(texture_id));
    }
    textures[size_t(channel)] = texture;
}

} // namespace kq::render_system
