#pragma once

#include <string>

namespace kq::input_output {

// The build's profile key: the scrambling key of every profile file and the
// tag written into it. Scrambling only keeps the files from being read or
// edited at a glance; anyone with the build can undo it. It protects nothing.
const std::string& profile_key();

} // namespace kq::input_output
