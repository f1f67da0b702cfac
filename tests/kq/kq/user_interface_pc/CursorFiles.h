/*
 * Little-endian writers underlie everything here: put appends and set overwrites in place. encode
 * turns a Bitmap into a picture's bytes, directory places pictures behind an entry table, and
 * chunk, animation_header, table and riff nest those into an animated container. Nothing checks
 * its input, so a test can give sizes, counts and offsets that disagree with the data.
 * pattern_image builds a decoded picture for a test to compare against.
 */
#pragma once

// Cursor files for the tests, built byte by byte so that every layout the
// reader meets, and every way to break one, can be produced.

#include <cstdint>
#include <string>
#include <vector>

#include "kq/user_interface_pc/CursorImage.h"

namespace cursor_files {

// Low byte first: 0x1234 appends 0x34 then 0x12, and bits above 16 are dropped.
inline void put16(std::string& out, uint32_t value)
{
    out.push_back(char(value & 0xFF));
    out.push_back(char(value >> 8 & 0xFF));
}

inline void put32(std::string& out, uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// Overwrites two bytes already present, so at + 1 must lie inside data.
inline void set16(std::string& data, size_t at, uint32_t value)
{
    data[at] = char(value & 0xFF);
    data[at + 1] = char(value >> 8 & 0xFF);
}

inline void set32(std::string& data, size_t at, uint32_t value)
{
    set16(data, at, value & 0xFFFF);
    set16(data, at + 2, value >> 16);
}

// A bitmap picture as cursor files hold it: header, palette, colour rows
// and transparency mask rows, both bottom row first.
struct Bitmap
{
    uint32_t bits = 32;
    int32_t width = 1;
    int32_t height = 1;
    std::vector<uint32_t> palette;  // 0x00RRGGBB
    std::vector<uint32_t> pixels;   // top row first: a palette index, or 0xAARRGGBB
    std::vector<bool> transparent;  // top row first; the mask bits
    bool with_mask = true;
    uint32_t colors_used = 0;
};

// The height field is written doubled whatever with_mask says. pixels must hold width * height
// values.
inline std::string encode(const Bitmap& b)
{
    std::string out;
    put32(out, 40);
    put32(out, uint32_t(b.width));
    put32(out, uint32_t(b.height * 2));
    put16(out, 1);
    put16(out, b.bits);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, b.colors_used);
    put32(out, 0);
    std::vector<uint32_t> palette = b.palette;
    // Without a count the palette has every colour of the depth.
    if (b.colors_used == 0 && b.bits <= 8) {
        // With bits 4 and three colours given, the palette is padded to 16 entries, the last 13 of
        // them zero. A non-zero colors_used writes the palette exactly as given.
        palette.resize(size_t(1) << b.bits, 0);
    }
    for (uint32_t color : palette) {
        put32(out, color);
    }
    // Rows are padded to whole 32-bit words: width 3 at 4 bits gives (12 + 31) / 32 * 4 = 4 bytes.
    const uint32_t stride = (uint32_t(b.width) * b.bits + 31) / 32 * 4;
    // Rows are written bottom first, so y walks down while pixels is read top row first.
    for (int32_t y = b.height - 1; y >= 0; --y) {
        std::string row(stride, '\0');
        for (int32_t x = 0; x < b.width; ++x) {
            const uint32_t value = b.pixels[size_t(y) * size_t(b.width) + size_t(x)];
            if (b.bits == 32) {
                // A 0xAARRGGBB value lands as the bytes BB GG RR AA.
                set32(row, size_t(x) * 4, value);
            } else if (b.bits == 24) {
                row[size_t(x) * 3] = char(value & 0xFF);
                row[size_t(x) * 3 + 1] = char(value >> 8 & 0xFF);
                row[size_t(x) * 3 + 2] = char(value >> 16 & 0xFF);
            } else {
                // The leftmost pixel takes the highest bits. At 4 bits, x = 0 shifts by 4 into the
                // high nibble and x = 1 by 0 into the low one, so each value must fit in bits.
                const uint32_t bit = uint32_t(x) * b.bits;
                row[bit / 8] = char(uint8_t(row[bit / 8]) | value << (8 - b.bits - bit % 8));
            }
        }
        out += row;
    }
    if (b.with_mask) {
        // Each row is one bit per pixel, padded to 32-bit words, so width 1 still takes 4 bytes.
        const uint32_t mask_stride = (uint32_t(b.width) + 31) / 32 * 4;
        for (int32_t y = b.height - 1; y >= 0; --y) {
            std::string row(mask_stride, '\0');
            for (int32_t x = 0; x < b.width; ++x) {
                // A set bit marks a transparent pixel, filled from the top bit down. An empty
                // transparent leaves every row clear.
                if (!b.transparent.empty() && b.transparent[size_t(y) * size_t(b.width) + size_t(x)]) {
                    row[size_t(x) / 8] = char(uint8_t(row[size_t(x) / 8]) | 0x80 >> (x % 8));
                }
            }
            out += row;
        }
    }
    return out;
}

struct Entry
{
    uint8_t width;
    uint8_t height;
    uint16_t hotspot_x;
    uint16_t hotspot_y;
    std::string picture;
};

// An image directory (type 2 cursor, 1 icon) with its pictures after it.
inline std::string directory(const std::vector<Entry>& entries, uint32_t type = 2)
{
    // The table is 6 bytes plus 16 per entry. With two entries the first picture starts at 38 and
    // the second right after it.
    std::string out;
    put16(out, 0);
    put16(out, type);
    put16(out, uint32_t(entries.size()));
    uint32_t offset = uint32_t(6 + 16 * entries.size());
    std::string pictures;
    for (const Entry& e : entries) {
        out.push_back(char(e.width));
        out.push_back(char(e.height));
        out.push_back('\0');
        out.push_back('\0');
        put16(out, e.hotspot_x);
        put16(out, e.hotspot_y);
        put32(out, uint32_t(e.picture.size()));
        put32(out, offset);
        offset += uint32_t(e.picture.size());
        pictures += e.picture;
    }
    return out + pictures;
}

// The size field excludes the zero pad byte that follows odd-sized data, so 5 bytes of data take
// 14 in all. tag must have four characters.
inline std::string chunk(const char* tag, const std::string& data)
{
    std::string out(tag, 4);
    put32(out, uint32_t(data.size()));
    out += data;
    if (data.size() & 1) {
        out.push_back('\0');
    }
    return out;
}

// The header has nine 32-bit fields, so the leading 36 equals its own byte length.
inline std::string animation_header(uint32_t frames, uint32_t steps, uint32_t rate, uint32_t flags = 1)
{
    std::string out;
    put32(out, 36);
    put32(out, frames);
    put32(out, steps);
    for (int i = 0; i < 4; ++i) {
        put32(out, 0);
    }
    put32(out, rate);
    put32(out, flags);
    return out;
}

inline std::string table(const std::vector<uint32_t>& values)
{
    std::string out;
    for (uint32_t value : values) {
        put32(out, value);
    }
    return out;
}

// The size counts the body plus the four-byte form tag. form must have four characters.
inline std::string riff(const std::string& body, const char* form = "ACON")
{
    std::string out = "RIFF";
    put32(out, uint32_t(body.size() + 4));
    return out + form + body;
}

// A picture whose pixels all differ, with transparent and translucent ones.
inline kq::user_interface_pc::CursorImage pattern_image(int32_t width, int32_t height, int32_t hotspot_x = 0,
                                                        int32_t hotspot_y = 0)
{
    // Each pixel takes four bytes, top row first. The fourth byte is 0 where x + y is a multiple
    // of 3 and otherwise 80 + (x * y) % 176: x = 2, y = 3 gives 86.
    kq::user_interface_pc::CursorImage image;
    image.width = width;
    image.height = height;
    image.hotspot_x = hotspot_x;
    image.hotspot_y = hotspot_y;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            image.pixels.push_back(uint8_t(x * 7 + y));
            image.pixels.push_back(uint8_t(x + y * 13));
            image.pixels.push_back(uint8_t(x ^ y));
            image.pixels.push_back((x + y) % 3 == 0 ? 0 : uint8_t(80 + (x * y) % 176));
        }
    }
    return image;
}

} // namespace cursor_files
