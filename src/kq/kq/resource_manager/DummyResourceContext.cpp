/*
 * Builds no resource: every id gives an empty pointer.
 */
#include "kq/resource_manager/DummyResourceContext.h"

namespace kq::resource_manager {

std::shared_ptr<BaseResource> DummyResourceContext::on_create_resource(const ResourceID& /*id*/)
{
    return nullptr;
}

} // namespace kq::resource_manager
