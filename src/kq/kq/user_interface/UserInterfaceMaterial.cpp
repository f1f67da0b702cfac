/*
 * Makes the material instances that toolkit quads draw with and finds the pass id they render
 * under. create_ui_material_instance looks up the shared material and atlas by the device's
 * registry index, so each device gets its own resources. first_pass_id falls back to rpi_undef
 * when the instance lacks a material, an effect or any pass.
 */
#include "kq/user_interface/UserInterfaceMaterial.h"

#include "kq/Exception.h"
#include "kq/graphics/TextureResourceContext.h"
#include "kq/render_system/Effect.h"
#include "kq/render_system/MaterialInstance.h"
#include "kq/render_system/MaterialResourceContext.h"
#include "kq/render_system/RenderContext.h"

namespace kq::user_interface {

std::shared_ptr<render_system::MaterialInstance> create_ui_material_instance(
    const std::shared_ptr<render_system::RenderContext>& render_context)
{
    if (!render_context || !render_context->device()) {
        KQ_THROW_UNREACHABLE("create_ui_material_instance: no render context with a device");
    }
    // The registry index selects the per-device copy of both the material and the atlas texture.
    const uint8_t device_index = render_context->device()->m_registry_index;
    auto instance =
        std::make_shared<render_system::MaterialInstance>(render_system::get_material(ui_material_name, device_index));
    instance->context->textures[0] = graphics::get_texture(ui_atlas_name, device_index);
    return instance;
}

uint32_t first_pass_id(const render_system::MaterialInstance& instance)
{
    // A null material and an effect-less material take the same path.
    const std::shared_ptr<render_system::Effect> effect =
        instance.material ? instance.material->first_effect() : nullptr;
    if (!effect || effect->m_passes.empty()) {
        return render_system::rpi_undef;
    }
    return effect->m_passes.front().m_id;
}

} // namespace kq::user_interface
