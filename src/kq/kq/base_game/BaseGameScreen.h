#pragma once

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>

#include "kq/base_game/BaseScreenControl.h"

namespace boost::archive {
class xml_oarchive;
class xml_iarchive;
class binary_oarchive;
class text_oarchive;
class text_iarchive;
} // namespace boost::archive

namespace kq::resource_manager {
class BinaryInputArchive;
}

namespace kq::base_game {

// A screen whose state a player's profile keeps. Each slot writes or reads
// the screen as the value "_this"; a subclass overrides the slots so that
// its own fields, serialised after "Base", are part of it. The version is
// passed through and not used.
class BaseGameScreen : public BaseScreenControl
{
    KQ_TYPE_ID_DECLARE()

public:
    BaseGameScreen(const std::string& name, user_interface::UserInterfaceContext* context);

    virtual void save_xml(boost::archive::xml_oarchive& archive, unsigned int version);
    virtual void save_binary(boost::archive::binary_oarchive& archive, unsigned int version);
    virtual void save_text(boost::archive::text_oarchive& archive, unsigned int version);
    virtual void load_xml(boost::archive::xml_iarchive& archive, unsigned int version);
    virtual void load_binary(resource_manager::BinaryInputArchive& archive, unsigned int version);
    virtual void load_text(boost::archive::text_iarchive& archive, unsigned int version);
    // Back to a new player's state; nothing in the base.
    virtual void reset() {}

    template <class Archive>
    void serialize(Archive& archive, unsigned int /*version*/)
    {
        archive& boost::serialization::make_nvp("Base", boost::serialization::base_object<BaseScreenControl>(*this));
    }
};

} // namespace kq::base_game
