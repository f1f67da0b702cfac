#pragma once

#include <memory>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_member.hpp>

#include "kq/render_system/Material.h"
#include "kq/render_system/MaterialContext.h"
#include "kq/resource_manager/ResourceID.h"
#include "kq/resource_manager/ResourceInputArchiveWrapper.h"

namespace kq::graphics {
class BasePrimitive;
}

namespace kq::render_system {

class RenderParameters;

// A shared material with a context of its own: what every renderable draws with.
class MaterialInstance
{
public:
    // No material, a new default context.
    MaterialInstance();
    explicit MaterialInstance(std::shared_ptr<Material> material);
    // Shares the material and owns a copy of the context.
    MaterialInstance(const MaterialInstance& other);
    MaterialInstance& operator=(const MaterialInstance& other);

    std::shared_ptr<MaterialInstance> clone() const;

    // Binds the context and the primitive to the parameters and applies
    // every pass of the material's first effect, each drawing the primitive.
    // Without a material or an effect nothing is drawn.
    void render(RenderParameters& parameters, graphics::BasePrimitive& primitive);

    std::shared_ptr<Material> material;
    // Never empty.
    std::shared_ptr<MaterialContext> context;

private:
    friend class boost::serialization::access;

    template <class Archive>
    void save(Archive& archive, const unsigned int /*version*/) const
    {
        archive << boost::serialization::make_nvp("material_id", material_id());
        archive << boost::serialization::make_nvp("context", *context);
    }

    // The material is fetched with the archive's device index; the stored
    // channels are read into the existing context.
    template <class Archive>
    void load(Archive& archive, const unsigned int /*version*/)
    {
        resource_manager::ResourceID id(resource_manager::archive_device_index(archive));
        archive >> boost::serialization::make_nvp("material_id", id);
        material = find_material(id);
        archive >> boost::serialization::make_nvp("context", *context);
    }

    BOOST_SERIALIZATION_SPLIT_MEMBER()

    // The id of the material being written; the engine exception without one.
    const resource_manager::ResourceID& material_id() const;
    static std::shared_ptr<Material> find_material(const resource_manager::ResourceID& id);
};

} // namespace kq::render_system
