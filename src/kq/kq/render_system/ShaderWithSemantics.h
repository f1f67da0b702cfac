#pragma once

#include <memory>
#include <vector>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_member.hpp>

#include "kq/graphics/DeviceShader.h"
#include "kq/render_system/SemanticWithConstantIndex.h"
#include "kq/resource_manager/ResourceID.h"
#include "kq/resource_manager/ResourceInputArchiveWrapper.h"
#include "kq/system_tools/ArchiveCollection.h"

namespace kq::render_system {

// A shader of a pass and the semantics that feed its constants.
class ShaderWithSemantics
{
public:
    std::shared_ptr<graphics::DeviceShader> m_shader;
    std::vector<SemanticWithConstantIndex> m_effect_semantics;

    // Throws the engine exception unless every semantic's registers lie
    // inside the registers the shader declares.
    void check_registers() const;

private:
    friend class boost::serialization::access;

    template <class Archive>
    void save(Archive& archive, const unsigned int /*version*/) const
    {
        archive << boost::serialization::make_nvp("shader_id", shader_id());
        system_tools::save_collection(archive, "m_effect_semantics", m_effect_semantics);
    }

    // The shader is loaded (or found cached) at once, on the archive's device.
    template <class Archive>
    void load(Archive& archive, const unsigned int /*version*/)
    {
        resource_manager::ResourceID id(resource_manager::archive_device_index(archive));
        archive >> boost::serialization::make_nvp("shader_id", id);
        m_shader = find_shader(id);
        system_tools::load_collection(archive, "m_effect_semantics", m_effect_semantics);
        check_registers();
    }

    BOOST_SERIALIZATION_SPLIT_MEMBER()

    // The id of the shader being written; the engine exception without one.
    const resource_manager::ResourceID& shader_id() const;
    // Through the current resource context manager; the engine exception
    // when the id names no shader.
    static std::shared_ptr<graphics::DeviceShader> find_shader(const resource_manager::ResourceID& id);
};

} // namespace kq::render_system
