#pragma once

#include <string>

namespace kq::file_system_pc {

// The running executable's folder with its final "/", or empty when it
// cannot be found.
std::wstring executable_folder();

} // namespace kq::file_system_pc
