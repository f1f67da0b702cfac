#pragma once

#include <map>
#include <memory>

#include "kq/low_level_logic/NamedId.h"
#include "kq/resource_manager/BaseResourceContext.h"
#include "kq/resource_manager/NamedIdNameLess.h"

namespace kq::resource_manager {

// The resource types and their contexts (several types may share one).
// Filled by the application's initialisation before any loading thread runs;
// every access takes the resource lock.
class ResourceContextMap
{
public:
    // Adds an empty entry for a type without one; assign to register.
    std::shared_ptr<BaseResourceContext>& operator[](const low_level_logic::NamedId& type);
    // The context of the type, or empty; never adds an entry.
    std::shared_ptr<BaseResourceContext> find(const low_level_logic::NamedId& type) const;
    size_t size() const;

private:
    std::map<low_level_logic::NamedId, std::shared_ptr<BaseResourceContext>, NamedIdNameLess> m_contexts;
};

} // namespace kq::resource_manager
