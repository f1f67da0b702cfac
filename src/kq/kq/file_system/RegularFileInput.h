#pragma once

#include <cstdio>
#include <string>

namespace kq::file_system {

// A C stream for reading a regular file (a link to one is followed), or null
// for anything else: a named pipe or a device never blocks the open and never
// hands out bytes without end, and a folder or a missing file is nothing to
// read. The descriptor is opened without waiting, checked, then made blocking.
std::FILE* open_regular_file(const std::wstring& path);

} // namespace kq::file_system
