#pragma once

#include <string>

#include "kq/user_interface_pc/CursorAnimation.h"
#include "kq/user_interface_pc/CursorImage.h"

namespace kq::user_interface_pc {

// Writes the cursor files that CursorFileReader reads: a ".cur" of one
// 32-bit picture with its transparency mask, and an ".ani" with header,
// rates, sequence and its frames as ".cur" data. For the sample data and tests.
class CursorFileWriter
{
public:
    static std::string write_cursor(const CursorImage& image);
    static std::string write_animation(const CursorAnimation& animation);
};

} // namespace kq::user_interface_pc
