/*
 * Builds small single-colour or grey PNG and JPEG files in memory through the image_fixtures
 * encoders, and compares or prints decoded RGBA pixels for the texture tests.
 */
#pragma once

// Small image files for the texture tests, and the comparison of decoded
// colours (JPEG is lossy, so those compare within a tolerance).

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "kq/kq/image/ImageFixtures.h"

namespace texture_files {

// Each stored row holds r, g, b for every pixel, three bytes per pixel; a 4x2 image gives two rows
// of 12 bytes.
inline std::string flat_png(uint32_t width, uint32_t height, uint8_t r, uint8_t g, uint8_t b)
{
    image_fixtures::PngLayout layout;
    layout.m_width = width;
    layout.m_height = height;
    layout.m_color_type = PNG_COLOR_TYPE_RGB;
    for (uint32_t y = 0; y < height; ++y) {
        std::vector<uint8_t> row;
        for (uint32_t x = 0; x < width; ++x) {
            row.insert(row.end(), {r, g, b});
        }
        layout.m_rows.push_back(row);
    }
    return image_fixtures::encode_png(layout);
}

// One grey byte per pixel in every row.
inline std::string grey_png(uint32_t width, uint32_t height, uint8_t value)
{
    image_fixtures::PngLayout layout;
    layout.m_width = width;
    layout.m_height = height;
    layout.m_color_type = PNG_COLOR_TYPE_GRAY;
    layout.m_rows.assign(height, std::vector<uint8_t>(width, value));
    return image_fixtures::encode_png(layout);
}

// The pixels are packed rows of width * 3 bytes, the layout encode_jpeg reads scanline by
// scanline.
inline std::string flat_jpeg(uint32_t width, uint32_t height, uint8_t r, uint8_t g, uint8_t b)
{
    std::vector<uint8_t> pixels;
    for (uint32_t i = 0; i < width * height; ++i) {
        pixels.insert(pixels.end(), {r, g, b});
    }
    return image_fixtures::encode_jpeg(width, height, 3, pixels);
}

// One grey component per pixel, so the decoder sees a single-channel JPEG.
inline std::string grey_jpeg(uint32_t width, uint32_t height, uint8_t value)
{
    return image_fixtures::encode_jpeg(width, height, 1, std::vector<uint8_t>(size_t(width) * height, value));
}

// Red, green, blue, alpha within `tolerance` of the expected ones.
inline bool near(const std::array<uint8_t, 4>& actual, const std::array<int, 4>& expected, int tolerance)
{
    for (size_t i = 0; i < 4; ++i) {
        // The difference is taken in int, so a sample below the expected value does not wrap; 248
        // against 250 with tolerance 3 passes.
        if (std::abs(int(actual[i]) - expected[i]) > tolerance) {
            return false;
        }
    }
    return true;
}

// Formats a pixel as "(r, g, b, a)" for failure messages.
inline std::string text(const std::array<uint8_t, 4>& pixel)
{
    return "(" + std::to_string(pixel[0]) + ", " + std::to_string(pixel[1]) + ", " + std::to_string(pixel[2]) + ", "
           + std::to_string(pixel[3]) + ")";
}

} // namespace texture_files
