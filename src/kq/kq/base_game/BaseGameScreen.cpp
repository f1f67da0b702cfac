/*
 * Sends a profile screen through six archive kinds with one pair of templates. Each slot hands the
 * screen over as the value "_this", and the archive then calls BaseGameScreen::serialize, which
 * writes or reads the BaseScreenControl part under "Base".
 */
#include "kq/base_game/BaseGameScreen.h"

#include <boost/archive/binary_oarchive.hpp>
#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>

#include "kq/resource_manager/BinaryInputArchive.h"

namespace kq::base_game {

KQ_TYPE_ID_DEFINE(BaseGameScreen)

namespace {

template <class Archive>
void save_this(const BaseGameScreen& screen, Archive& archive)
{
    // XML archives need the name-value pair; binary and text archives skip the name. The static
    // type here is BaseGameScreen, so a subclass's fields come in only through its own override of
    // the slot.
    archive << boost::serialization::make_nvp("_this", screen);
}

template <class Archive>
void load_this(BaseGameScreen& screen, Archive& archive)
{
    archive >> boost::serialization::make_nvp("_this", screen);
}

} // namespace

BaseGameScreen::BaseGameScreen(const std::string& name, user_interface::UserInterfaceContext* context)
    : BaseScreenControl(name, context)
{
}

void BaseGameScreen::save_xml(boost::archive::xml_oarchive& archive, unsigned int /*version*/)
{
    save_this(*this, archive);
}

void BaseGameScreen::save_binary(boost::archive::binary_oarchive& archive, unsigned int /*version*/)
{
    save_this(*this, archive);
}

void BaseGameScreen::save_text(boost::archive::text_oarchive& archive, unsigned int /*version*/)
{
    save_this(*this, archive);
}

void BaseGameScreen::load_xml(boost::archive::xml_iarchive& archive, unsigned int /*version*/)
{
    load_this(*this, archive);
}

void BaseGameScreen::load_binary(resource_manager::BinaryInputArchive& archive, unsigned int /*version*/)
{
    // The engine's binary input archive goes through the same template as the library archives.
    load_this(*this, archive);
}

void BaseGameScreen::load_text(boost::archive::text_iarchive& archive, unsigned int /*version*/)
{
    load_this(*this, archive);
}

} // namespace kq::base_game
