#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/string.hpp>

#include "kq/TypeIdRegistry.h"
#include "kq/graphics/ShaderState.h"
#include "kq/render_system/RenderPassId.h"
#include "kq/render_system/Sampler.h"
#include "kq/render_system/ShaderWithSemantics.h"
#include "kq/resource_manager/BaseResource.h"
#include "kq/system_tools/ArchiveCollection.h"

namespace kq::render_system {

class RenderParameters;

// One pass of an effect: samplers, render states and shader bindings, set
// on the device before the bound primitive is drawn once more.
class EffectPass : public resource_manager::BaseResource
{
    KQ_TYPE_ID_DECLARE()

public:
    // Samplers, render states, each binding's semantics then its
    // activate, and finally the parameters' primitive draws itself.
    void apply(RenderParameters& parameters) const;

    // The pass alone, as an XML archive with the root "_this".
    void load(std::istream& stream) override;
    void save(std::ostream& stream) override;

    std::vector<Sampler> m_samplers;
    std::vector<ShaderWithSemantics> m_shaders;
    std::vector<graphics::ShaderState> m_shader_states;
    RenderPassId m_id = rpi_undef;

private:
    friend class boost::serialization::access;

    template <class Archive>
    void save(Archive& archive, const unsigned int /*version*/) const
    {
        archive << boost::serialization::make_nvp("Base", boost::serialization::base_object<BaseResource>(*this));
        system_tools::save_collection(archive, "m_shader_states", m_shader_states);
        const uint32_t shaders = uint32_t(m_shaders.size());
        archive << boost::serialization::make_nvp("shaders", shaders);
        for (const ShaderWithSemantics& shader : m_shaders) {
            archive << boost::serialization::make_nvp("shader", shader);
        }
        const uint32_t samplers = uint32_t(m_samplers.size());
        archive << boost::serialization::make_nvp("samplers", samplers);
        for (const Sampler& sampler : m_samplers) {
            archive << boost::serialization::make_nvp("sampler", sampler);
        }
        const std::string id_name = to_string(m_id);
        archive << boost::serialization::make_nvp("id_name", id_name);
    }

    // The lists grow as their elements are read, so a damaged count fails
    // when the elements run out.
    template <class Archive>
    void load(Archive& archive, const unsigned int /*version*/)
    {
        archive >> boost::serialization::make_nvp("Base", boost::serialization::base_object<BaseResource>(*this));
        system_tools::load_collection(archive, "m_shader_states", m_shader_states);
        uint32_t shaders = 0;
        archive >> boost::serialization::make_nvp("shaders", shaders);
        m_shaders.clear();
        for (uint32_t i = 0; i < shaders; ++i) {
            ShaderWithSemantics shader;
            archive >> boost::serialization::make_nvp("shader", shader);
            m_shaders.push_back(std::move(shader));
        }
        uint32_t samplers = 0;
        archive >> boost::serialization::make_nvp("samplers", samplers);
        m_samplers.clear();
        for (uint32_t i = 0; i < samplers; ++i) {
            Sampler sampler;
            archive >> boost::serialization::make_nvp("sampler", sampler);
            m_samplers.push_back(std::move(sampler));
        }
        std::string id_name;
        archive >> boost::serialization::make_nvp("id_name", id_name);
        m_id = render_pass_id_from_string(id_name);
    }

    BOOST_SERIALIZATION_SPLIT_MEMBER()
};

} // namespace kq::render_system
