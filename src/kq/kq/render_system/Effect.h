#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <vector>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_member.hpp>

#include "kq/TypeIdRegistry.h"
#include "kq/render_system/EffectPass.h"
#include "kq/resource_manager/BaseResource.h"

namespace kq::render_system {

// How a primitive is drawn: its passes, each drawing it once ("rt_effect",
// an XML archive in the effects folder). Loading an effect loads the
// shaders it names.
class Effect : public resource_manager::BaseResource
{
    KQ_TYPE_ID_DECLARE()

public:
    // Root "_this"; nested ids get the effect's own device index.
    void load(std::istream& stream) override;
    void save(std::ostream& stream) override;

    std::vector<EffectPass> m_passes;

private:
    friend class boost::serialization::access;

    template <class Archive>
    void save(Archive& archive, const unsigned int /*version*/) const
    {
        const uint32_t passes_count = uint32_t(m_passes.size());
        archive << boost::serialization::make_nvp("passes_count", passes_count);
        for (const EffectPass& pass : m_passes) {
            archive << boost::serialization::make_nvp("pass", pass);
        }
    }

    template <class Archive>
    void load(Archive& archive, const unsigned int /*version*/)
    {
        uint32_t passes_count = 0;
        archive >> boost::serialization::make_nvp("passes_count", passes_count);
        m_passes.clear();
        for (uint32_t i = 0; i < passes_count; ++i) {
            EffectPass pass;
            archive >> boost::serialization::make_nvp("pass", pass);
            m_passes.push_back(std::move(pass));
        }
    }

    BOOST_SERIALIZATION_SPLIT_MEMBER()
};

} // namespace kq::render_system
