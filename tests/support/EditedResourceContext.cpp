/*
 * Loads each requested resource through the real context, drops it from that context's cache and
 * returns the edit's result.
 */
#include "support/EditedResourceContext.h"

#include <utility>

namespace kq::test_support {

// The real context's stream manager is shared.
EditedResourceContext::EditedResourceContext(std::shared_ptr<resource_manager::BaseResourceContext> real, Edit edit)
    : BaseResourceContext(real->stream_manager())
    , m_real(std::move(real))
    , m_edit(std::move(edit))
{
}

std::shared_ptr<resource_manager::BaseResource> EditedResourceContext::on_create_resource(
    const resource_manager::ResourceID& id)
{
    std::shared_ptr<resource_manager::BaseResource> loaded = m_real->get_resource(id);
    // Loaded afresh the next time this context asks.
    m_real->uncache(id);
    return m_edit(id, std::move(loaded));
}

} // namespace kq::test_support
