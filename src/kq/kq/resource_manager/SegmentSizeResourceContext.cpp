/*
 * Opens the segment's file, records its byte length as the resource size, then parses the expected
 * total from it.
 */
#include "kq/resource_manager/SegmentSizeResourceContext.h"

#include "kq/resource_manager/SegmentSizeResource.h"
#include "kq/resource_manager/StreamLength.h"

namespace kq::resource_manager {

std::shared_ptr<BaseResource> SegmentSizeResourceContext::on_create_resource(const ResourceID& id)
{
    const std::shared_ptr<std::istream> stream = stream_manager()->open_input(id);
    if (!stream) {
        // A file that cannot be opened yields no resource rather than an exception.
        return nullptr;
    }
    auto resource = std::make_shared<SegmentSizeResource>(id.m_name);
    // Measured before load, and stream_length puts the position back, so the parse still starts
    // where the file was opened.
    resource->set_size(stream_length(*stream));
    resource->load(*stream);
    return resource;
}

} // namespace kq::resource_manager
