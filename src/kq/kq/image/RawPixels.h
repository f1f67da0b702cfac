#pragma once

#include <cstdint>
#include <vector>

namespace kq::image {

// Pixels exactly as a decoder delivers them: one byte per channel, rows top
// first, no padding between rows.
struct RawPixels
{
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    uint32_t m_channels = 0;
    std::vector<uint8_t> m_bytes;
};

// How a decoder delivers its pixels: as stored (1 to 4 channels of 8 bits),
// or reduced to one grey channel, which is how alpha maps are read.
enum DecodeMode : int32_t
{
    dm_as_stored = 0,
    dm_grey = 1,
};

} // namespace kq::image
