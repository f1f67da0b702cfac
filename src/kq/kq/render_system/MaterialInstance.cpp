/*
 * Pairs a shared Material with a MaterialContext of its own, so copies share the material while
 * each clones the context. render publishes the context and primitive into RenderParameters, then
 * runs the passes of the material's first effect, which read those fields. The archive helpers
 * turn the material into its id and back through the current resource context manager.
 */
#include "kq/render_system/MaterialInstance.h"

#include "kq/Exception.h"
#include "kq/graphics/BasePrimitive.h"
#include "kq/render_system/RenderParameters.h"
#include "kq/resource_manager/ResourceContextManager.h"

namespace kq::render_system {

MaterialInstance::MaterialInstance()
    : context(std::make_shared<MaterialContext>())
{
}

MaterialInstance::MaterialInstance(std::shared_ptr<Material> material_value)
    : material(std::move(material_value)), context(std::make_shared<MaterialContext>())
{
}

MaterialInstance::MaterialInstance(const MaterialInstance& other)
    : material(other.material), context(other.context->clone())
{
}

MaterialInstance& MaterialInstance::operator=(const MaterialInstance& other)
{
    if (this != &other) {
        material = other.material;
        context = other.context->clone();
    }
    return *this;
}

std::shared_ptr<MaterialInstance> MaterialInstance::clone() const
{
    return std::make_shared<MaterialInstance>(*this);
}

void MaterialInstance::render(RenderParameters& parameters, graphics::BasePrimitive& primitive)
{
    // These are set before the effect check, so even when nothing is drawn the parameters are left
    // pointing at this context and primitive.
    parameters.m_material_context = context;
    parameters.m_primitive = &primitive;
    const std::shared_ptr<Effect> effect = material ? material->first_effect() : nullptr;
    if (!effect) {
        return;
    }
    for (const EffectPass& pass : effect->m_passes) {
        // Passes run in the order they are stored in the effect.
        pass.apply(parameters);
    }
}

const resource_manager::ResourceID& MaterialInstance::material_id() const
{
    if (!material) {
        KQ_THROW_UNREACHABLE("MaterialInstance: no material to write");
    }
    return material->id();
}

std::shared_ptr<Material> MaterialInstance::find_material(const resource_manager::ResourceID& id)
{
    const auto manager = resource_manager::ResourceContextManager::current();
    // Without a manager, or for a resource that is not a Material, this returns empty. Unlike
    // Material::find_effect it does not throw, so a loaded instance can end up with no material
    // and then draws nothing.
    return manager ? std::dynamic_pointer_cast<Material>(manager->get_resource(id)) : nullptr;
}

} // namespace kq::render_system
