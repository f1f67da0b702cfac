#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_member.hpp>

#include "kq/TypeIdRegistry.h"
#include "kq/graphics/DynamicPrimitive.h"
#include "kq/render_system/FontImplementation.h"
#include "kq/render_system/MaterialInstance.h"
#include "kq/render_system/TextVertex.h"
#include "kq/resource_manager/BaseResource.h"
#include "kq/resource_manager/ResourceID.h"
#include "kq/resource_manager/ResourceInputArchiveWrapper.h"

namespace kq::graphics {
class GraphicsDevice;
}

namespace kq::render_system {

// A bitmap font ("rt_font"): a material instance with the font's texture, a
// shared character table and spacing values. Nothing draws with it; it
// loads as its files describe. Every request hands out a copy (clone).
class Font : public resource_manager::BaseResource
{
    KQ_TYPE_ID_DECLARE()

public:
    explicit Font(graphics::GraphicsDevice* device);

    // Same id, size, table and material; its own context and an empty
    // primitive on the same device.
    std::shared_ptr<Font> clone() const;

    // Root "_this"; nested ids get the font's device index.
    void load(std::istream& stream) override;
    void save(std::ostream& stream) override;

    std::shared_ptr<MaterialInstance> material_instance;
    std::shared_ptr<FontImplementation> implementation;
    graphics::DynamicPrimitive<TextVertex> text_primitive;
    int32_t m_space_interval = 0;
    int32_t m_horizontal_interval = 0;

private:
    friend class boost::serialization::access;

    template <class Archive>
    void save(Archive& archive, const unsigned int /*version*/) const
    {
        archive << boost::serialization::make_nvp("Base", boost::serialization::base_object<BaseResource>(*this));
        archive << boost::serialization::make_nvp("material_instance", written_instance());
        archive << boost::serialization::make_nvp("impl_id", implementation_id());
        archive << boost::serialization::make_nvp("m_space_interval", m_space_interval);
        archive << boost::serialization::make_nvp("m_horizontal_interval", m_horizontal_interval);
    }

    template <class Archive>
    void load(Archive& archive, const unsigned int /*version*/)
    {
        archive >> boost::serialization::make_nvp("Base", boost::serialization::base_object<BaseResource>(*this));
        material_instance = std::make_shared<MaterialInstance>();
        archive >> boost::serialization::make_nvp("material_instance", *material_instance);
        resource_manager::ResourceID impl_id(resource_manager::archive_device_index(archive));
        archive >> boost::serialization::make_nvp("impl_id", impl_id);
        implementation = find_implementation(impl_id);
        archive >> boost::serialization::make_nvp("m_space_interval", m_space_interval);
        archive >> boost::serialization::make_nvp("m_horizontal_interval", m_horizontal_interval);
    }

    BOOST_SERIALIZATION_SPLIT_MEMBER()

    // What is written; the engine exception when either is missing.
    const MaterialInstance& written_instance() const;
    const resource_manager::ResourceID& implementation_id() const;
    static std::shared_ptr<FontImplementation> find_implementation(const resource_manager::ResourceID& id);
};

} // namespace kq::render_system
