#pragma once

// Image files for the tests, written with libpng and libjpeg directly so
// every layout the decoders meet can be produced (the engine only writes
// 8-bit PNG).

#include <png.h>

#include <cstdio>
#include <jpeglib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace image_fixtures {

struct PngLayout
{
    uint32_t m_width = 1;
    uint32_t m_height = 1;
    int m_bit_depth = 8;
    int m_color_type = PNG_COLOR_TYPE_RGBA;
    bool m_interlaced = false;
    std::vector<png_color> m_palette;
    std::vector<png_byte> m_palette_alpha; // tRNS of a palette image
    bool m_has_transparent_color = false;  // tRNS of a grey or RGB image
    png_color_16 m_transparent_color{};
    // Rows exactly as stored: samples packed to the bit depth, 16-bit big-endian.
    std::vector<std::vector<uint8_t>> m_rows;
};

inline void append_png(png_structp png, png_bytep data, size_t length)
{
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

inline std::string encode_png(const PngLayout& png_layout)
{
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        std::abort(); // a broken fixture
    }
    png_set_write_fn(png, &out, append_png, nullptr);
    png_set_IHDR(png, info, png_layout.m_width, png_layout.m_height, png_layout.m_bit_depth, png_layout.m_color_type,
                 png_layout.m_interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!png_layout.m_palette.empty()) {
        png_set_PLTE(png, info, png_layout.m_palette.data(), int(png_layout.m_palette.size()));
    }
    if (!png_layout.m_palette_alpha.empty()) {
        png_set_tRNS(png, info, png_layout.m_palette_alpha.data(), int(png_layout.m_palette_alpha.size()), nullptr);
    }
    if (png_layout.m_has_transparent_color) {
        png_set_tRNS(png, info, nullptr, 0, &png_layout.m_transparent_color);
    }
    png_write_info(png, info);
    std::vector<png_bytep> rows;
    for (const auto& row : png_layout.m_rows) {
        rows.push_back(const_cast<png_bytep>(row.data()));
    }
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Packs samples of `bits` bits (1, 2, 4, 8 or 16) into one stored row.
inline std::vector<uint8_t> pack_row(const std::vector<uint32_t>& samples, int bits)
{
    std::vector<uint8_t> row;
    if (bits == 16) {
        for (const uint32_t s : samples) {
            row.push_back(uint8_t(s >> 8));
            row.push_back(uint8_t(s));
        }
        return row;
    }
    row.assign((samples.size() * size_t(bits) + 7) / 8, 0);
    for (size_t i = 0; i < samples.size(); ++i) {
        const size_t bit = i * size_t(bits);
        row[bit / 8] |= uint8_t(samples[i] << (8 - bits - int(bit % 8)));
    }
    return row;
}

inline std::string encode_jpeg(uint32_t width, uint32_t height, int components, const std::vector<uint8_t>& pixels,
                               int quality = 100, bool progressive = false)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    for (int i = 0; i < info.num_components; ++i) {
        // No chroma subsampling, so colours stay close to the source.
        info.comp_info[i].h_samp_factor = 1;
        info.comp_info[i].v_samp_factor = 1;
    }
    if (progressive) {
        jpeg_simple_progression(&info);
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + size_t(info.next_scanline) * width * size_t(components));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string out(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return out;
}

// A repeatable sample for pixel (x, y), channel c.
inline uint8_t pattern(uint32_t x, uint32_t y, uint32_t c)
{
    return uint8_t(x * 37 + y * 71 + c * 101 + ((x * y) & 0x1F));
}

// Rewrites the CRC of the PNG chunk that starts at `offset` (its length field).
inline void fix_png_crc(std::string& png, size_t offset)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(png.data());
    const uint32_t length = uint32_t(bytes[offset]) << 24 | uint32_t(bytes[offset + 1]) << 16
                            | uint32_t(bytes[offset + 2]) << 8 | bytes[offset + 3];
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = offset + 4; i < offset + 8 + length; ++i) {
        crc ^= bytes[i];
        for (int k = 0; k < 8; ++k) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
        }
    }
    crc ^= 0xFFFFFFFFu;
    const size_t at = offset + 8 + length;
    png[at] = char(crc >> 24);
    png[at + 1] = char(crc >> 16);
    png[at + 2] = char(crc >> 8);
    png[at + 3] = char(crc);
}

inline void put_big_endian_32(std::string& data, size_t at, uint32_t value)
{
    data[at] = char(value >> 24);
    data[at + 1] = char(value >> 16);
    data[at + 2] = char(value >> 8);
    data[at + 3] = char(value);
}

// Offset of the first JPEG frame header (SOF0 or SOF2) marker.
inline size_t jpeg_frame_offset(const std::string& jpeg)
{
    for (size_t i = 2; i + 1 < jpeg.size(); ++i) {
        const auto marker = uint8_t(jpeg[i + 1]);
        if (uint8_t(jpeg[i]) == 0xFF && (marker == 0xC0 || marker == 0xC2)) {
            return i;
        }
    }
    std::abort();
}

// Writes a frame size into a JPEG header: height at +5, width at +7 of the marker.
inline void set_jpeg_size(std::string& jpeg, uint32_t width, uint32_t height)
{
    const size_t sof = jpeg_frame_offset(jpeg);
    jpeg[sof + 5] = char(height >> 8);
    jpeg[sof + 6] = char(height);
    jpeg[sof + 7] = char(width >> 8);
    jpeg[sof + 8] = char(width);
}

} // namespace image_fixtures
