#pragma once

#include <string>

namespace kq::data_generator {

// UCS-2 bytes, low byte first, no byte-order mark: the form of the game's
// text files. Throws for a character beyond 16 bits.
std::string ucs2(const std::wstring& text);

} // namespace kq::data_generator
