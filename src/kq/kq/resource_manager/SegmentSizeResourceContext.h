/*
 * Creates the segment-size resources by reading each one from its own file through the stream
 * manager.
 */
#pragma once

#include "kq/resource_manager/BaseResourceContext.h"

namespace kq::resource_manager {

// Creates the segment-size resources ("rt_segment").
class SegmentSizeResourceContext : public BaseResourceContext
{
public:
    using BaseResourceContext::BaseResourceContext;

    std::shared_ptr<BaseResource> on_create_resource(const ResourceID& id) override;
};

} // namespace kq::resource_manager
