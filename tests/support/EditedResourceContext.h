#pragma once

#include <functional>
#include <memory>

#include "kq/resource_manager/BaseResourceContext.h"

namespace kq::test_support {

// Stands in for a type's context so that a test sees the data changed: each
// resource the game asks for is loaded by the real context and then goes
// through the edit, whose result takes its place (empty: the data lacks
// it). What the edit returns is cached here only, so a segment that drops it
// makes the next request load and edit it again.
class EditedResourceContext : public resource_manager::BaseResourceContext
{
public:
    using Edit = std::function<std::shared_ptr<resource_manager::BaseResource>(
        const resource_manager::ResourceID& id, std::shared_ptr<resource_manager::BaseResource> loaded)>;

    EditedResourceContext(std::shared_ptr<resource_manager::BaseResourceContext> real, Edit edit);

    std::shared_ptr<resource_manager::BaseResource> on_create_resource(const resource_manager::ResourceID& id) override;

private:
    std::shared_ptr<resource_manager::BaseResourceContext> m_real;
    Edit m_edit;
};

} // namespace kq::test_support
