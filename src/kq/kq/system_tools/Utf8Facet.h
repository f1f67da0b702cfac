#pragma once

#include <codecvt>

namespace kq::system_tools {

// UTF-8 between one wchar_t per code point and bytes.
using Utf8Facet = std::codecvt_utf8<wchar_t>;

} // namespace kq::system_tools
