#pragma once

#include <string>

namespace kq::resource_manager {

// Whether a resource name stays inside its type's folder once joined to it.
// Names come from data files and from user-writable files (options, the
// profiles list), so a name may not be empty, hold a ".." segment, a NUL,
// "\\", ":" (and with it "://"). A leading "/" is joined inside the folder.
bool is_valid_resource_name(const std::string& name);

} // namespace kq::resource_manager
