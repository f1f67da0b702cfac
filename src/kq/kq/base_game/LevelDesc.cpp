/*
 * Gives the level description its type id and its stream load and save, both going through the XML
 * archive helpers, which run the split member save and load declared with the class.
 */
#include "kq/base_game/LevelDesc.h"

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>

#include "kq/resource_manager/ResourceArchive.h"

namespace kq::base_game {

KQ_TYPE_ID_DEFINE(LevelDesc)

LevelDesc::LevelDesc()
    : m_original_height(0)
    , m_original_width(0)
{
}

LevelDesc::~LevelDesc() = default;

void LevelDesc::load(std::istream& stream)
{
    resource_manager::read_this<boost::archive::xml_iarchive>(*this, stream);
}

void LevelDesc::save(std::ostream& stream)
{
    resource_manager::write_this<boost::archive::xml_oarchive>(*this, stream);
}

} // namespace kq::base_game
