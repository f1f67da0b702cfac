#pragma once

#include "kq/resource_manager/BaseResourceContext.h"

namespace kq::resource_manager {

// Creates nothing: it lets files of its types (cursors) be located through
// the context manager's path_of without loading them.
class DummyResourceContext : public BaseResourceContext
{
public:
    using BaseResourceContext::BaseResourceContext;

    std::shared_ptr<BaseResource> on_create_resource(const ResourceID& id) override;
};

} // namespace kq::resource_manager
