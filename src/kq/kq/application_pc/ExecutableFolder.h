#pragma once

#include <string>

namespace kq::application_pc {

// The folder of the running executable with its final "/", from
// /proc/self/exe; empty when it cannot be read (callers then look nowhere
// rather than in the working folder).
std::string executable_folder_path();

} // namespace kq::application_pc
