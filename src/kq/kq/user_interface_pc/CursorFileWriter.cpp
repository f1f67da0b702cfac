/*
 * Builds cursor files byte by byte, always in little-endian order. write_cursor lays out a
 * one-entry cursor directory, then a 40-byte bitmap header, the colour rows and a one-bit mask.
 * write_animation wraps such cursors as icon chunks in a RIFF ACON, together with header, rate and
 * sequence chunks. Each part is built in its own string, so its size is known before it is framed.
 */
#include "kq/user_interface_pc/CursorFileWriter.h"

#include <cstdint>

namespace kq::user_interface_pc {

namespace {

// Low byte first. Bits above 16 are dropped, so put32 can pass each half as it is.
void put16(std::string& out, uint32_t value)
{
    out.push_back(char(value & 0xFF));
    out.push_back(char(value >> 8 & 0xFF));
}

void put32(std::string& out, uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// Writes the tag, the size, the data and, after an odd size, one pad byte so the next chunk starts
// on an even offset. The size written leaves the pad out: 5 bytes of data take 4 + 4 + 5 + 1 = 14
// bytes.
void put_chunk(std::string& out, const char* tag, const std::string& data)
{
    out.append(tag, 4);
    put32(out, uint32_t(data.size()));
    out += data;
    if (data.size() & 1) {
        out.push_back('\0');
    }
}

// The directory has one byte per side, where 0 stands for 256.
uint8_t directory_side_byte(int32_t side)
{
    return side >= 256 ? 0 : uint8_t(side);
}

} // namespace

std::string CursorFileWriter::write_cursor(const CursorImage& image)
{
    const uint32_t width = uint32_t(image.width);
    const uint32_t height = uint32_t(image.height);
    // Mask rows are padded to whole 32-bit words: a width of 40 gives (40 + 31) / 32 * 4 = 8
    // bytes.
    const uint32_t mask_stride = (width + 31) / 32 * 4;

    std::string bitmap;
    put32(bitmap, 40);
    put32(bitmap, width);
    // The height counts the colour rows and the mask rows together.
    put32(bitmap, height * 2);
    put16(bitmap, 1);
    put16(bitmap, 32);
    put32(bitmap, 0);
    // Four bytes per pixel plus the mask: 32 by 32 gives 4096 + 128 = 4224.
    put32(bitmap, width * height * 4 + mask_stride * height);
    for (int i = 0; i < 4; ++i) {
        put32(bitmap, 0);
    }
    // Bitmap rows run bottom up, while CursorImage keeps the top row first. The unsigned test
    // row-- > 0 stops after row 0.
    for (uint32_t row = height; row-- > 0;) {
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* pixel = &image.pixels[(size_t(row) * width + x) * 4];
            // Red, green, blue, alpha becomes the file's blue, green, red, alpha.
            bitmap.push_back(char(pixel[2]));
            bitmap.push_back(char(pixel[1]));
            bitmap.push_back(char(pixel[0]));
            bitmap.push_back(char(pixel[3]));
        }
    }
    for (uint32_t row = height; row-- > 0;) {
        std::string mask(mask_stride, '\0');
        for (uint32_t x = 0; x < width; ++x) {
            // A pixel with zero alpha sets its mask bit, high bit first: x = 9 sets 0x40 in byte
            // 1.
            if (image.pixels[(size_t(row) * width + x) * 4 + 3] == 0) {
                mask[x / 8] = char(uint8_t(mask[x / 8]) | 0x80 >> (x % 8));
            }
        }
        bitmap += mask;
    }

    std::string out;
    // Reserved 0, type 2 for a cursor, one entry. The entry keeps the hot spot where an icon keeps
    // planes and bit count.
    put16(out, 0);
    put16(out, 2);
    put16(out, 1);
    out.push_back(char(directory_side_byte(image.width)));
    out.push_back(char(directory_side_byte(image.height)));
    out.push_back('\0');
    out.push_back('\0');
    put16(out, uint32_t(image.hotspot_x));
    put16(out, uint32_t(image.hotspot_y));
    put32(out, uint32_t(bitmap.size()));
    // The picture starts right after the 6-byte header and the single 16-byte entry.
    put32(out, 6 + 16);
    return out + bitmap;
}

std::string CursorFileWriter::write_animation(const CursorAnimation& animation)
{
    const uint32_t first_rate = animation.m_steps.empty() ? 1 : animation.m_steps.front().jiffies;
    std::string header;
    // The header's size counts itself: nine 32-bit words make 36 bytes.
    put32(header, 36);
    put32(header, uint32_t(animation.m_frames.size()));
    put32(header, uint32_t(animation.m_steps.size()));
    for (int i = 0; i < 4; ++i) {
        put32(header, 0);
    }
    put32(header, first_rate);
    // Frames are cursor pictures, and a sequence follows.
    put32(header, 1 | 2);

    std::string rates;
    std::string sequence;
    for (const CursorAnimation::Step& step : animation.m_steps) {
        put32(rates, step.jiffies);
        put32(sequence, step.frame);
    }
    // The list type comes first, then one icon chunk per frame in frame order, which the sequence
    // indexes.
    std::string frames = "fram";
    for (const CursorImage& frame : animation.m_frames) {
        put_chunk(frames, "icon", write_cursor(frame));
    }

    std::string body = "ACON";
    put_chunk(body, "anih", header);
    put_chunk(body, "rate", rates);
    put_chunk(body, "seq ", sequence);
    put_chunk(body, "LIST", frames);
    std::string out = "RIFF";
    // The size covers everything after this field, the ACON form type included.
    put32(out, uint32_t(body.size()));
    return out + body;
}

} // namespace kq::user_interface_pc
