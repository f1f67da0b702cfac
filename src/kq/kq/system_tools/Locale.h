#pragma once

namespace kq::system_tools {

// Character handling independent of the user's environment: UTF-8 for wide
// conversions (LC_CTYPE), the "C" number format, and UTF-8 paths in
// Boost.Filesystem. Call first thing in main, before any path is made.
void set_up_locale();

} // namespace kq::system_tools
