/*
 * Accepts a resource name only when it is non-empty and, once widened from UTF-8, passes the
 * file-system check for a safe relative name.
 */
#include "kq/resource_manager/ResourceNameValidation.h"

#include "kq/file_system/Paths.h"
#include "kq/system_tools/Utf8.h"

namespace kq::resource_manager {

bool is_valid_resource_name(const std::string& name)
{
    // The emptiness test comes first, so the conversion and the path check never run for "".
    return !name.empty() && file_system::is_safe_relative_name(system_tools::from_utf8(name));
}

} // namespace kq::resource_manager
