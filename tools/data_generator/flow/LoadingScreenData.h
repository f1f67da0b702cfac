#pragma once

#include <cstdint>
#include <string>

namespace kq::data_generator {

// The geometry the "loading_screen" layout and animation share: a 300 x 80
// panel, "loading_back" over all of it in flat (24, 28, 48), and ten blocks
// "loading_block_0" ... "loading_block_9", 24 x 20, at (16 + 27 i, 44), each
// its own flat colour (40 + 20 i, 200 - 10 i, 240 - 20 i). All opaque.
namespace loading_screen {

constexpr int32_t width = 300;
constexpr int32_t height = 80;
constexpr int32_t block_count = 10;
constexpr int32_t block_width = 24;
constexpr int32_t block_height = 20;
constexpr int32_t block_top = 44;

inline int32_t block_left(int32_t i)
{
    return 16 + 27 * i;
}

inline std::string block_name(int32_t i)
{
    return "loading_block_" + std::to_string(i);
}

} // namespace loading_screen

} // namespace kq::data_generator
