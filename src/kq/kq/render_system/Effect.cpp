/*
 * Reads and writes an effect and its passes through an XML archive whose root is the effect
 * itself, using the resource manager's read and write helpers.
 */
#include "kq/render_system/Effect.h"

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>

#include "kq/resource_manager/ResourceArchive.h"

namespace kq::render_system {

KQ_TYPE_ID_DEFINE(Effect)

void Effect::load(std::istream& stream)
{
    resource_manager::read_this<boost::archive::xml_iarchive>(*this, stream);
}

void Effect::save(std::ostream& stream)
{
    resource_manager::write_this<boost::archive::xml_oarchive>(*this, stream);
}

} // namespace kq::render_system
