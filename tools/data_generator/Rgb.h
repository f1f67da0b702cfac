#pragma once

#include <cstdint>
#include <vector>

namespace kq::data_generator {

// The colour of generated pictures: RGB, or RGBA where the alpha matters.
using Rgb = std::vector<uint8_t>;

} // namespace kq::data_generator
