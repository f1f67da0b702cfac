/*
 * Wraps the type-to-context map so that each lookup, insertion and size query holds ResourceLock;
 * types are ordered by name.
 */
#include "kq/resource_manager/ResourceContextMap.h"

#include "kq/resource_manager/ResourceLock.h"

namespace kq::resource_manager {

std::shared_ptr<BaseResourceContext>& ResourceContextMap::operator[](const low_level_logic::NamedId& type)
{
    ResourceLock lock;
    // The lock covers only the lookup or insertion; writing through the returned reference happens
    // after the lock is released.
    return m_contexts[type];
}

std::shared_ptr<BaseResourceContext> ResourceContextMap::find(const low_level_logic::NamedId& type) const
{
    ResourceLock lock;
    const auto found = m_contexts.find(type);
    // Returns a copy of the shared pointer, so the context stays alive after the lock ends.
    return found == m_contexts.end() ? nullptr : found->second;
}

size_t ResourceContextMap::size() const
{
    ResourceLock lock;
    return m_contexts.size();
}

} // namespace kq::resource_manager
