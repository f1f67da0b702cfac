/*
 * Reads and writes a bitmap font's character table, meaning its cell corners, scale and height,
 * through XML archives rooted at the table itself. A newly built table starts with 256 empty
 * cells.
 */
#include "kq/render_system/FontImplementation.h"

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>

#include "kq/resource_manager/ResourceArchive.h"

namespace kq::render_system {

KQ_TYPE_ID_DEFINE(FontImplementation)

FontImplementation::FontImplementation()
    : m_characters(default_character_count)
{
}

void FontImplementation::load(std::istream& stream)
{
    resource_manager::read_this<boost::archive::xml_iarchive>(*this, stream);
}

void FontImplementation::save(std::ostream& stream)
{
    resource_manager::write_this<boost::archive::xml_oarchive>(*this, stream);
}

} // namespace kq::render_system
