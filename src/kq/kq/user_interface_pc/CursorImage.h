#pragma once

#include <cstdint>
#include <vector>

namespace kq::user_interface_pc {

// One cursor picture: red, green, blue, alpha bytes, top row first, and the
// hot spot (the pixel that points), which lies inside the picture.
struct CursorImage
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t hotspot_x = 0;
    int32_t hotspot_y = 0;
    std::vector<uint8_t> pixels;
};

} // namespace kq::user_interface_pc
