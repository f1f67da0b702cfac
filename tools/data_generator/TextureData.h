#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "DataSet.h"

namespace kq::data_generator {

// Fills the bytes of the pixel at (x, y), y from 0 at the top.
using PixelFunction = std::function<void(int32_t x, int32_t y, uint8_t* pixel)>;

// A PNG file of the engine's own encoder: 1 (grey), 3 (RGB) or 4 (RGBA) bytes per pixel.
std::string png_file(int32_t width, int32_t height, uint8_t bytes_per_pixel, const PixelFunction& pixel);
// A baseline JPEG file: 1 (grey) or 3 (RGB) bytes per pixel.
std::string jpeg_file(int32_t width, int32_t height, int components, const PixelFunction& pixel);

// Sample textures of the archive's "en_rd/textures" folder ("rt_texture"),
// one of each form the texture context reads (image, i from 0 at the left,
// j from 0 at the top):
//   sample_pattern.png        8x4 RGBA: (32i, 64j, 255 - 32i, 255 - 7(i + 8j))
//   sample_photo.jpg          16x8 RGB: left 8 columns (200, 40, 40), right (40, 40, 200)
//   sample_panel_diffuse.png  8x8 RGB: (32i, 128, 32j), with
//   sample_panel_alpha.png    8x8 grey: 32i + j
//   sample_glow_diffuse.jpg   16x16 RGB: (255, 200, 64), with
//   sample_glow_alpha.jpg     16x16 grey: left 8 columns 255, right 0
// The JPEG ones are flat 8x8 blocks, so they decode within a step or two of these values.
void add_textures(DataSet& data);

} // namespace kq::data_generator
