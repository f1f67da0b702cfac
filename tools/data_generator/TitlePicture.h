#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Rgb.h"

namespace kq::data_generator {

// A PNG of the given size in one colour (RGB, or RGBA: 3 or 4 bytes) with
// a line of text centred on it in the ink colour (RGB), drawn with FreeType
// in "book antiqua" bold, so a layout on screen tells a person what it is.
// The ink's coverage is blended over the ground; on a clear ground the text
// keeps the ink's colour and takes its coverage as opacity.
std::string title_png(int32_t width, int32_t height, const Rgb& ground,
                      const Rgb& ink, const std::wstring& text, int32_t size);
// The picture's pixels, rows from the top, as many bytes per pixel as the ground has.
std::vector<uint8_t> title_pixels(int32_t width, int32_t height, const Rgb& ground,
                                  const Rgb& ink, const std::wstring& text, int32_t size);
// How much of each pixel (0..255, rows from the top) a centred line of text
// covers, drawn as the titles are; where glyphs overlap the larger coverage counts.
std::vector<uint8_t> text_coverage(int32_t width, int32_t height, const std::wstring& text, int32_t size);
// The same picture as a JPEG file (an RGB ground only).
std::string title_jpeg(int32_t width, int32_t height, const Rgb& ground,
                       const Rgb& ink, const std::wstring& text, int32_t size);

} // namespace kq::data_generator
