#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <vector>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_member.hpp>

#include "kq/TypeIdRegistry.h"
#include "kq/base_game/LevelDescItem.h"
#include "kq/resource_manager/BaseResource.h"
#include "kq/system_tools/ArchiveCollection.h"

namespace kq::base_game {

// The layout of a screen ("rt_level_desc", "rt_png_level_desc"): the size of
// the picture it was authored at and its layers, first drawn first. Read and
// written as an XML archive.
class LevelDesc : public resource_manager::BaseResource
{
    KQ_TYPE_ID_DECLARE()

public:
    LevelDesc();
    ~LevelDesc() override;

    void load(std::istream& stream) override;
    void save(std::ostream& stream) override;

    std::vector<LevelDescItem> m_items;
    int32_t m_original_height;
    int32_t m_original_width;

private:
    friend class boost::serialization::access;

    template <class Archive>
    void save(Archive& archive, const unsigned int /*version*/) const
    {
        archive << boost::serialization::make_nvp("Base", boost::serialization::base_object<BaseResource>(*this));
        archive << boost::serialization::make_nvp("m_original_width", m_original_width);
        archive << boost::serialization::make_nvp("m_original_height", m_original_height);
        system_tools::save_collection(archive, "m_items", m_items);
    }

    // The items grow as they are read, never to a stored count.
    template <class Archive>
    void load(Archive& archive, const unsigned int /*version*/)
    {
        archive >> boost::serialization::make_nvp("Base", boost::serialization::base_object<BaseResource>(*this));
        archive >> boost::serialization::make_nvp("m_original_width", m_original_width);
        archive >> boost::serialization::make_nvp("m_original_height", m_original_height);
        system_tools::load_collection(archive, "m_items", m_items);
    }

    BOOST_SERIALIZATION_SPLIT_MEMBER()
};

} // namespace kq::base_game
