/*
 * Decodes PNG and JPEG streams into Image objects or into pixel targets given by the caller,
 * merges separate greyscale alpha maps into four-byte pixels, and writes images as PNG. Public
 * entry points check the type with is_decodable before any decoder runs; then decode or decode_to
 * picks the PNG or JPEG reader. Alpha maps are decoded in grey mode and must match the image's
 * size exactly before their bytes go into byte 3 of each pixel. Image objects keep their pixels
 * row by row with no padding, width * bytes_per_pixel bytes per row.
 */
#include "kq/image/Image.h"

#include <utility>

#include "kq/Exception.h"
#include "kq/image/JpegFile.h"
#include "kq/image/PngFile.h"
#include "kq/image/RawPixels.h"

namespace kq::image {

namespace {

// Any type other than it_png goes to the JPEG reader, so callers check is_decodable first.
void decode_to(std::istream& stream, ImageType type, DecodeMode mode, const PixelTargetOf& target_of,
               const std::string& name)
{
    if (type == it_png) {
        decode_png(stream, mode, target_of, name);
    } else {
        decode_jpeg(stream, mode, target_of, name);
    }
}

RawPixels decode(std::istream& stream, ImageType type, DecodeMode mode, const std::string& name)
{
    if (type == it_png) {
        return read_png(stream, mode, name);
    }
    return read_jpeg(stream, mode, name);
}

bool is_decodable(ImageType type)
{
    return type == it_png || type == it_jpeg;
}

std::string size_text(uint64_t width, uint64_t height)
{
    return std::to_string(width) + "x" + std::to_string(height);
}

// Every decoded pixel becomes four bytes; grey fills red, green and blue.
std::vector<uint8_t> widen(RawPixels& raw)
{
    // For example a 2x3 grey picture has 6 pixels and widens to 24 bytes.
    const size_t count = size_t(raw.m_width) * raw.m_height;
    if (raw.m_channels == 4) {
        // Four channels are moved without copying, which leaves raw.m_bytes moved-from.
        return std::move(raw.m_bytes);
    }
    std::vector<uint8_t> pixels(count * 4);
    const uint8_t* source = raw.m_bytes.data();
    uint8_t* target = pixels.data();
    switch (raw.m_channels) {
    case 1:
        for (size_t i = 0; i < count; ++i, source += 1, target += 4) {
            target[0] = target[1] = target[2] = source[0];
            target[3] = 255;
        }
        break;
    // Two channels are grey then alpha, so the second byte becomes the alpha.
    case 2:
        for (size_t i = 0; i < count; ++i, source += 2, target += 4) {
            target[0] = target[1] = target[2] = source[0];
            target[3] = source[1];
        }
        break;
    case 3:
        for (size_t i = 0; i < count; ++i, source += 3, target += 4) {
            target[0] = source[0];
            target[1] = source[1];
            target[2] = source[2];
            target[3] = 255;
        }
        break;
    // Any channel count other than 1 ... 4 throws.
    default:
        KQ_THROW_UNREACHABLE("decoded pixels with " + std::to_string(raw.m_channels) + " channels");
    }
    return pixels;
}

} // namespace

Image::Image(int32_t width, int32_t height, uint8_t bytes_per_pixel)
{
    // Zero sides are accepted and give an empty pixel buffer; 2 bytes per pixel is rejected.
    if (width < 0 || height < 0 || width > max_side || height > max_side
        || (bytes_per_pixel != 1 && bytes_per_pixel != 3 && bytes_per_pixel != 4)) {
        KQ_THROW_UNREACHABLE("Image::Image: " + size_text(uint32_t(width), uint32_t(height)) + " with "
                             + std::to_string(bytes_per_pixel) + " bytes per pixel");
    }
    m_width = width;
    m_height = height;
    m_bytes_per_pixel = bytes_per_pixel;
    // Zero-filled, for example 4x2 at 3 bytes per pixel gives 24 bytes.
    m_pixels.assign(size_t(width) * size_t(height) * bytes_per_pixel, 0);
}

void Image::load(std::istream& stream, ImageType type, Image& image, const std::string& name)
{
    if (!is_decodable(type)) {
        KQ_THROW_UNREACHABLE("void Image::load");
    }
    // The result is built in a local and moved into image only at the end, so a decode failure
    // leaves image as it was.
    RawPixels raw = decode(stream, type, dm_as_stored, name);
    Image result;
    result.m_width = int32_t(raw.m_width);
    result.m_height = int32_t(raw.m_height);
    result.m_bytes_per_pixel = 4;
    result.m_pixels = widen(raw);
    image = std::move(result);
}

void Image::load(std::istream& stream, Image& image, ImageType type, const std::string& name)
{
    if (!is_decodable(type)) {
        KQ_THROW_UNREACHABLE("void Image::load");
    }
    const size_t count = size_t(image.m_width) * size_t(image.m_height);
    // This overload adds an alpha map to an image already loaded at four bytes per pixel, so the
    // buffer must hold exactly width * height * 4 bytes.
    if (image.m_bytes_per_pixel != 4 || image.m_pixels.size() != count * 4) {
        KQ_THROW_UNREACHABLE("alpha map " + name + ": the image it belongs to is not loaded");
    }
    const RawPixels raw = decode(stream, type, dm_grey, name);
    if (raw.m_channels != 1 || raw.m_width != uint32_t(image.m_width) || raw.m_height != uint32_t(image.m_height)) {
        KQ_THROW_UNREACHABLE("alpha map " + name + " is " + size_text(raw.m_width, raw.m_height) + ", its image "
                             + size_text(uint32_t(image.m_width), uint32_t(image.m_height)));
    }
    const uint8_t* source = raw.m_bytes.data();
    // Starting at byte 3 and stepping 4 bytes writes only the alpha byte of each pixel.
    uint8_t* target = image.m_pixels.data() + 3;
    for (size_t i = 0; i < count; ++i, target += 4) {
        *target = source[i];
    }
}

void Image::decode_bgra(std::istream& stream, ImageType type, const PixelTargetOf& target_of, const std::string& name)
{
    if (!is_decodable(type)) {
        KQ_THROW_UNREACHABLE("void Image::decode_bgra");
    }
    decode_to(stream, type, dm_bgra, target_of, name);
}

void Image::decode_alpha(std::istream& stream, ImageType type, const PixelTarget& target, uint32_t width,
                         uint32_t height, const std::string& name)
{
    apply_alpha(read_alpha(stream, type, name), target, width, height, name);
}

// No size check here, so make_texture can read the map before the picture's size is known;
// check_alpha or apply_alpha checks it later.
RawPixels Image::read_alpha(std::istream& stream, ImageType type, const std::string& name)
{
    if (!is_decodable(type)) {
        KQ_THROW_UNREACHABLE("void Image::read_alpha");
    }
    return image::decode(stream, type, dm_grey, name);
}

void Image::check_alpha(const RawPixels& alpha, uint32_t width, uint32_t height, const std::string& name)
{
    if (alpha.m_channels != 1 || alpha.m_width != width || alpha.m_height != height) {
        KQ_THROW_UNREACHABLE("alpha map " + name + " is " + size_text(alpha.m_width, alpha.m_height)
                             + ", its image " + size_text(width, height));
    }
}

void Image::apply_alpha(const RawPixels& alpha, const PixelTarget& target, uint32_t width, uint32_t height,
                        const std::string& name)
{
    check_alpha(alpha, width, height, name);
    const uint8_t* source = alpha.m_bytes.data();
    for (uint32_t y = 0; y < height; ++y) {
        // Target rows follow its pitch, which may be wider than width * 4; the alpha source is
        // packed, one byte per pixel.
        uint8_t* target_row = target.m_bytes + size_t(y) * target.m_pitch + 3;
        for (uint32_t x = 0; x < width; ++x, ++source) {
            target_row[size_t(x) * 4] = *source;
        }
    }
}

uint32_t Image::save(std::ostream& stream, const Image& image)
{
    write_png(stream, image);
    // 0xFFFFFFFF means the stream failed or has no buffer.
    if (!stream.good() || stream.rdbuf() == nullptr) {
        return 0xFFFFFFFFu;
    }
    std::streambuf& buffer = *stream.rdbuf();
    // The current put position is saved, the end found, and the position restored, so the stream
    // is left where writing stopped.
    const std::streampos position = buffer.pubseekoff(0, std::ios::cur, std::ios::out);
    const std::streampos end = buffer.pubseekoff(0, std::ios::end, std::ios::out);
    buffer.pubseekpos(position, std::ios::out);
    // The result is the offset of the stream's end, which also counts bytes already in the stream
    // before the call; it is cut to 32 bits.
    return uint32_t(std::streamoff(end));
}

void Image::set_pixel(Image& image, uint32_t color, int32_t row, int32_t column)
{
    if (row < 0 || row >= image.m_height || column < 0 || column >= image.m_width) {
        KQ_THROW_UNREACHABLE("Image::set_pixel: (" + std::to_string(column) + ", " + std::to_string(row)
                             + ") outside " + size_text(uint32_t(image.m_width), uint32_t(image.m_height)));
    }
    // The colour is packed ARGB: 0x80FF0000 gives alpha 0x80, red 0xFF, green 0 and blue 0.
    const uint8_t alpha = uint8_t(color >> 24);
    const uint8_t red = uint8_t(color >> 16);
    const uint8_t green = uint8_t(color >> 8);
    const uint8_t blue = uint8_t(color);
    uint8_t* pixel = image.m_pixels.data() + (size_t(row) * size_t(image.m_width) + size_t(column)) * image.m_bytes_per_pixel;
    // Four bytes per pixel store red, green, blue, alpha in that order; three drop alpha; any
    // other size keeps only the alpha byte.
    switch (image.m_bytes_per_pixel) {
    case 4:
        pixel[3] = alpha;
        [[fallthrough]];
    case 3:
        pixel[0] = red;
        pixel[1] = green;
        pixel[2] = blue;
        break;
    default:
        pixel[0] = alpha;
        break;
    }
}

// Gives the PNG colour type for a pixel size: grey is 0, RGB is 2 and RGBA is 6; any other size
// throws.
uint32_t byte_depth_to_png_color_type(uint32_t bytes_per_pixel)
{
    switch (bytes_per_pixel) {
    case 1:
        return 0;
    case 3:
        return 2;
    case 4:
        return 6;
    default:
        KQ_THROW_UNREACHABLE("UInt byte_depth_to_png_color_type");
    }
}

} // namespace kq::image
