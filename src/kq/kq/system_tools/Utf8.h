#pragma once

#include <string>

namespace kq::system_tools {

// Conversions at OS boundaries: the engine keeps one wchar_t per code point.
// Malformed input becomes U+FFFD; surrogate code points are never produced.
std::string to_utf8(const std::wstring& text);
std::wstring from_utf8(const std::string& text);

} // namespace kq::system_tools
