#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <vector>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_member.hpp>

#include "kq/TypeIdRegistry.h"
#include "kq/mathematics/Vector2.h"
#include "kq/render_system/FontCharacterDescription.h"
#include "kq/resource_manager/BaseResource.h"
#include "kq/system_tools/ArchiveCollection.h"

namespace kq::render_system {

// The character table of bitmap fonts ("rt_font_implementation"), shared by
// every copy of the fonts that name it.
class FontImplementation : public resource_manager::BaseResource
{
    KQ_TYPE_ID_DECLARE()

public:
    static constexpr size_t default_character_count = 256;

    // 256 empty cells until a table is loaded.
    FontImplementation();

    // Root "_this"; loading replaces the cells with those of the file.
    void load(std::istream& stream) override;
    void save(std::ostream& stream) override;

    std::vector<FontCharacterDescription> m_characters;
    mathematics::Vector2<float> m_scale;
    int32_t m_font_height = 0;

private:
    friend class boost::serialization::access;

    template <class Archive>
    void save(Archive& archive, const unsigned int /*version*/) const
    {
        archive << boost::serialization::make_nvp("Base", boost::serialization::base_object<BaseResource>(*this));
        system_tools::save_collection(archive, "m_characters", m_characters);
        archive << boost::serialization::make_nvp("m_scale", m_scale);
        archive << boost::serialization::make_nvp("m_font_height", m_font_height);
    }

    template <class Archive>
    void load(Archive& archive, const unsigned int /*version*/)
    {
        archive >> boost::serialization::make_nvp("Base", boost::serialization::base_object<BaseResource>(*this));
        system_tools::load_collection(archive, "m_characters", m_characters);
        archive >> boost::serialization::make_nvp("m_scale", m_scale);
        archive >> boost::serialization::make_nvp("m_font_height", m_font_height);
    }

    BOOST_SERIALIZATION_SPLIT_MEMBER()
};

} // namespace kq::render_system
