#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "kq/image/ImageType.h"
#include "kq/image/RawPixels.h"

namespace kq::image {

// An image in memory: rows top first, each pixel's bytes consecutive, rows
// without padding. Decoded images always hold 4 bytes per pixel (red, green,
// blue, alpha).
class Image
{
public:
    // Larger sides are refused, whatever a file header claims.
    static constexpr int32_t max_side = 8192;
    // Decoders also refuse more pixels in all than a 4096 x 4096 texture,
    // before anything is allocated for them.
    static constexpr uint64_t max_pixels = uint64_t(1) << 24;

    // Whether a decoder may allocate an image of this size.
    static bool fits_decoder_limits(uint64_t width, uint64_t height)
    {
        return width <= uint64_t(max_side) && height <= uint64_t(max_side) && width * height <= max_pixels;
    }

    Image() = default;
    // All bytes zero; bytes per pixel 1, 3 or 4.
    Image(int32_t width, int32_t height, uint8_t bytes_per_pixel = 4);

    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }
    uint8_t bytes_per_pixel() const { return m_bytes_per_pixel; }
    const std::vector<uint8_t>& pixels() const { return m_pixels; }
    // For writing pixels in place; the size stays width x height x bytes per pixel.
    uint8_t* pixel_data() { return m_pixels.data(); }

    // Decodes a PNG or JPEG stream into `image` (4 bytes per pixel). The
    // image is only replaced when decoding succeeds.
    static void load(std::istream& stream, ImageType type, Image& image, const std::string& name = std::string());

    // Decodes an alpha map (read as grey) into the alpha bytes of a loaded
    // image of the same size; `name` names the map in failures.
    static void load(std::istream& stream, Image& image, ImageType type, const std::string& name);

    // Decodes a PNG or JPEG stream straight into the target it asks for, as
    // four bytes a pixel: blue, green, red, alpha. No image of its own in between.
    static void decode_bgra(std::istream& stream, ImageType type, const PixelTargetOf& target_of,
                            const std::string& name);

    // Decodes an alpha map (read as grey) of width x height into the fourth
    // byte of each pixel of `target`.
    static void decode_alpha(std::istream& stream, ImageType type, const PixelTarget& target, uint32_t width,
                             uint32_t height, const std::string& name);
    // The same in two steps: the map read as grey, then checked against the
    // picture's size (throwing, naming it, where it differs) and copied in.
    static RawPixels read_alpha(std::istream& stream, ImageType type, const std::string& name);
    static void check_alpha(const RawPixels& alpha, uint32_t width, uint32_t height, const std::string& name);
    static void apply_alpha(const RawPixels& alpha, const PixelTarget& target, uint32_t width, uint32_t height,
                            const std::string& name);

    // Writes the image as PNG; returns the stream's length afterwards.
    static uint32_t save(std::ostream& stream, const Image& image);

    // `color` is ARGB (in memory: blue, green, red, alpha). A 4-byte image
    // takes red, green, blue, alpha; a 3-byte one red, green, blue; a 1-byte
    // one the alpha.
    static void set_pixel(Image& image, uint32_t color, int32_t row, int32_t column);

private:
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::vector<uint8_t> m_pixels;
    uint8_t m_bytes_per_pixel = 4;
};

// PNG colour type of a byte depth: 1 grey (0), 3 RGB (2), 4 RGBA (6).
uint32_t byte_depth_to_png_color_type(uint32_t bytes_per_pixel);

} // namespace kq::image
