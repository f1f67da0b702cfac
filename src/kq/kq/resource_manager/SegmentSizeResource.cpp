/*
 * Reads and writes a segment's byte total as XML holding a single "m_size" element, and keys the
 * resource as "rt_segment" under its name.
 */
#include "kq/resource_manager/SegmentSizeResource.h"

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>

#include "kq/resource_manager/ResourceArchive.h"

namespace kq::resource_manager {

KQ_TYPE_ID_DEFINE(SegmentSizeResource)

SegmentSizeResource::SegmentSizeResource(const std::string& name)
    : m_size(0)
{
    // Device index 0 whatever device the request named.
    set_id(ResourceID("rt_segment", name, 0));
}

void SegmentSizeResource::load(std::istream& stream)
{
    // The XML archive reads the archive header and the "m_size" element from the stream.
    read_this<boost::archive::xml_iarchive>(*this, stream);
}

void SegmentSizeResource::save(std::ostream& stream)
{
    write_this<boost::archive::xml_oarchive>(*this, stream);
}

} // namespace kq::resource_manager
