#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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
// reduced to one grey channel, which is how alpha maps are read, or as four
// bytes blue, green, red, alpha (grey and missing alpha filled in), which is
// how the software device keeps its texels.
enum DecodeMode : int32_t
{
    dm_as_stored = 0,
    dm_grey = 1,
    dm_bgra = 2,
};

// Where a decoder writes its rows, `m_pitch` bytes apart.
struct PixelTarget
{
    uint8_t* m_bytes = nullptr;
    size_t m_pitch = 0;
};

// Asked once a header is read and checked, before any row is decoded: the
// target for width x height pixels of `channels` bytes each. May throw.
using PixelTargetOf = std::function<PixelTarget(uint32_t width, uint32_t height, uint32_t channels)>;

} // namespace kq::image
