#pragma once

#include <cstdint>

namespace kq::render_system {

// The style flags of a font request; they combine, and every combination
// names its own files.
enum FontStyle : uint32_t
{
    fs_regular = 1,
    fs_bold = 2,
    fs_italic = 4,
};

} // namespace kq::render_system
