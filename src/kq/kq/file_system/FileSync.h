#pragma once

#include <cstdio>

namespace kq::file_system {

// Pushes a C stream's data through to the storage device (the platform's
// file sync); false when the platform reports a failure.
bool sync_to_storage(std::FILE* file);

} // namespace kq::file_system
