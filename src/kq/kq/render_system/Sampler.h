#pragma once

#include <cstdint>
#include <vector>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_member.hpp>

#include "kq/graphics/SamplerState.h"
#include "kq/system_tools/ArchiveCollection.h"

namespace kq::render_system {

class RenderParameters;

// Binds the texture of one material-context channel to one device sampler,
// with its sampler states.
class Sampler
{
public:
    // The samplers every device has.
    static constexpr uint32_t sampler_count = 8;

    // set_texture(texture of the channel, sampler), then every state in order.
    void apply(RenderParameters& parameters) const;

    // Throws the engine exception for a channel outside the material
    // context's or a sampler the devices do not have.
    void check() const;

    uint8_t m_sampler_index = 0;
    int32_t m_channel = 0;
    std::vector<graphics::SamplerState> m_states;

private:
    friend class boost::serialization::access;

    template <class Archive>
    void save(Archive& archive, const unsigned int /*version*/) const
    {
        system_tools::save_collection(archive, "m_states", m_states);
        archive << boost::serialization::make_nvp("m_channel", m_channel);
        archive << boost::serialization::make_nvp("m_sampler_index", m_sampler_index);
    }

    template <class Archive>
    void load(Archive& archive, const unsigned int /*version*/)
    {
        system_tools::load_collection(archive, "m_states", m_states);
        archive >> boost::serialization::make_nvp("m_channel", m_channel);
        archive >> boost::serialization::make_nvp("m_sampler_index", m_sampler_index);
        check();
    }

    BOOST_SERIALIZATION_SPLIT_MEMBER()
};

} // namespace kq::render_system
