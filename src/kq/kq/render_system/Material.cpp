/*
 * Out-of-line helpers for the material's XML archive. Saving turns each effect back into its
 * resource id. Loading fetches each effect through the current resource context manager, and a
 * load that yields no effect is refused. Every failure goes through the engine exception.
 */
#include "kq/render_system/Material.h"

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>

#include "kq/Exception.h"
#include "kq/resource_manager/ResourceArchive.h"
#include "kq/resource_manager/ResourceContextManager.h"

namespace kq::render_system {

KQ_TYPE_ID_DEFINE(Material)

std::shared_ptr<Effect> Material::first_effect() const
{
    // The map is ordered by NamedIdNameLess, so begin() holds the entry whose key name sorts
    // first.
    return effects.empty() ? nullptr : effects.begin()->second;
}

void Material::load(std::istream& stream)
{
    resource_manager::read_this<boost::archive::xml_iarchive>(*this, stream);
}

void Material::save(std::ostream& stream)
{
    resource_manager::write_this<boost::archive::xml_oarchive>(*this, stream);
}

const resource_manager::ResourceID& Material::effect_id_of(const std::shared_ptr<Effect>& effect)
{
    if (!effect) {
        // A null map entry has no id to write, so the save stops here instead.
        KQ_THROW_UNREACHABLE("Material: an effect id without an effect to write");
    }
    return effect->id();
}

std::shared_ptr<Effect> Material::find_effect(const resource_manager::ResourceID& id)
{
    std::shared_ptr<Effect> effect;
    // Without a current manager, or when the resource is missing or is not an Effect, effect stays
    // empty and the throw below fires.
    if (const auto manager = resource_manager::ResourceContextManager::current()) {
        effect = std::dynamic_pointer_cast<Effect>(manager->get_resource(id));
    }
    if (!effect) {
        KQ_THROW_UNREACHABLE("Material: no effect \"" + id.m_name + "\" of type \"" + id.type().name() + "\"");
    }
    return effect;
}

void Material::refuse_empty() const
{
    // The message reads id(), which the resource context sets before load runs.
    KQ_THROW_UNREACHABLE("Material " + id().m_name + " names no effect");
}

} // namespace kq::render_system
