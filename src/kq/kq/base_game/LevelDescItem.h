#pragma once

#include <cstdint>
#include <string>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include "kq/mathematics/Box2.h"
#include "kq/resource_manager/ResourceID.h"

namespace kq::base_game {

// One layer of a level description: where it stands on the screen, the part
// of its texture it shows, its name, opacity (0 to 255), whether it starts
// hidden, its texture and its selection mask (an empty name: none).
class LevelDescItem
{
public:
    LevelDescItem();

    mathematics::Box2<int32_t> m_bounds;
    mathematics::Box2<int32_t> m_texture_bounds;
    std::string m_name;
    float m_opacity;
    bool m_hidden;
    resource_manager::ResourceID m_texture_resource;
    resource_manager::ResourceID m_mask_resource;

private:
    friend class boost::serialization::access;

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& boost::serialization::make_nvp("m_bounds", m_bounds);
        archive& boost::serialization::make_nvp("m_texture_bounds", m_texture_bounds);
        archive& boost::serialization::make_nvp("m_name", m_name);
        archive& boost::serialization::make_nvp("m_opacity", m_opacity);
        archive& boost::serialization::make_nvp("m_hidden", m_hidden);
        archive& boost::serialization::make_nvp("m_texture_resource", m_texture_resource);
        archive& boost::serialization::make_nvp("m_mask_resource", m_mask_resource);
    }
};

} // namespace kq::base_game
