/*
 * Parses still or RIFF-animated cursor and icon files into a CursorAnimation, checking every
 * offset and count against the bytes before reading them. read tells the two kinds apart by a
 * leading RIFF tag. A still file becomes one frame with one one-jiffy step. An animated file takes
 * its frames from the icon chunks of a fram list and its steps from the anih header and the
 * optional seq and rate tables. Each frame is an image directory; the entry nearest 32 x 32 is
 * decoded either as PNG or as a bottom-up bitmap with a transparency mask. Malformed or
 * out-of-range input throws the engine exception through fail.
 */
#include "kq/user_interface_pc/CursorFileReader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>

#include "kq/Exception.h"
#include "kq/image/Image.h"

namespace kq::user_interface_pc {

namespace {

// A span of the file; every read is checked against it first.
struct Bytes
{
    const uint8_t* data;
    size_t size;

    // offset <= size is tested first, so size - offset cannot wrap. For example, with size 10,
    // offset 8 and count 4, the test is 4 <= 2, which is false.
    bool fits(uint64_t offset, uint64_t count) const { return offset <= size && count <= size - offset; }

    // Does no checking of its own; every caller tests fits on the same range first.
    Bytes part(uint64_t offset, uint64_t count) const { return Bytes{data + offset, size_t(count)}; }

    bool tag_at(size_t offset, const char* tag) const
    {
        return fits(offset, 4) && std::memcmp(data + offset, tag, 4) == 0;
    }

    // Multi-byte fields in these formats are little-endian.
    uint16_t u16(size_t offset) const { return uint16_t(data[offset] | data[offset + 1] << 8); }

    uint32_t u32(size_t offset) const
    {
        return uint32_t(data[offset]) | uint32_t(data[offset + 1]) << 8 | uint32_t(data[offset + 2]) << 16
            | uint32_t(data[offset + 3]) << 24;
    }

    int32_t i32(size_t offset) const { return int32_t(u32(offset)); }

    // PNG stores its header fields big-endian.
    uint32_t big_endian_u32(size_t offset) const
    {
        return uint32_t(data[offset]) << 24 | uint32_t(data[offset + 1]) << 16 | uint32_t(data[offset + 2]) << 8
            | uint32_t(data[offset + 3]);
    }
};

// Marked noreturn, so callers need no value after a failed check.
[[noreturn]] void fail(const char* reason)
{
    KQ_THROW_UNREACHABLE(std::string("cursor file not read: ") + reason);
}

bool valid_side(int64_t side)
{
    // Sides from 1 to max_side inclusive; zero and negative sides fail.
    return side >= 1 && side <= CursorFileReader::max_side;
}

const uint8_t png_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

CursorImage read_png(Bytes bytes)
{
    // The size is checked before the decoder allocates anything for it.
    if (!bytes.fits(0, 24) || !bytes.tag_at(12, "IHDR")) {
        fail("PNG header cut");
    }
    // PNG puts an 8-byte signature first, then the IHDR length and tag, so the width sits at 16
    // and the height at 20.
    if (!valid_side(bytes.big_endian_u32(16)) || !valid_side(bytes.big_endian_u32(20))) {
        fail("picture size out of range");
    }
    image::Image picture;
    // A decoder exception is turned into the reader's own failure, so callers see a single
    // exception form.
    try {
        std::istringstream stream(std::string(reinterpret_cast<const char*>(bytes.data), bytes.size));
        image::Image::load(stream, image::it_png, picture, "cursor");
    } catch (const Exception&) {
        fail("PNG picture not decoded");
    }
    // The decoded picture is checked again, since its sides are the ones copied out.
    if (!valid_side(picture.width()) || !valid_side(picture.height())) {
        fail("picture size out of range");
    }
    CursorImage image;
    image.width = picture.width();
    image.height = picture.height();
    image.pixels = picture.pixels();
    return image;
}

uint32_t row_stride(uint32_t width, uint32_t bits_per_pixel)
{
    // Rows are padded to whole 4-byte words. For example, width 5 at 4 bits is 20 bits and takes 4
    // bytes; width 33 at 1 bit takes 8 bytes.
    return (width * bits_per_pixel + 31) / 32 * 4;
}

// A bitmap of rows bottom first, then its 1-bit transparency mask.
CursorImage read_bitmap(Bytes bytes)
{
    if (!bytes.fits(0, 40)) {
        fail("bitmap header cut");
    }
    // These fields sit at fixed offsets of the 40-byte info header; fits(0, 40) above covers every
    // one of these reads.
    const uint32_t header_size = bytes.u32(0);
    const int32_t width = bytes.i32(4);
    const int32_t double_height = bytes.i32(8);
    const uint32_t planes = bytes.u16(12);
    const uint32_t bits = bytes.u16(14);
    const uint32_t compression = bytes.u32(16);
    const uint32_t colors_used = bytes.u32(32);
    if (header_size < 40 || !bytes.fits(0, header_size)) {
        fail("bitmap header size");
    }
    // The stored height covers both the picture and the mask, so 64 gives 32 rows.
    const int32_t height = double_height / 2;
    if (!valid_side(width) || double_height < 0 || !valid_side(height)) {
        fail("picture size out of range");
    }
    if (planes != 1 || (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) || compression != 0) {
        fail("unsupported bitmap format");
    }

    // For 1 to 8 bits, a count of 0 means the full 2^bits palette, so 8 bits gives 256 entries, or
    // 1024 bytes. At 24 and 32 bits, any stated count is only skipped over.
    uint64_t palette_colors = colors_used;
    if (bits <= 8) {
        if (palette_colors == 0) {
            palette_colors = uint64_t(1) << bits;
        }
        if (palette_colors > (uint64_t(1) << bits)) {
            fail("palette too large");
        }
    }
    const uint64_t palette_offset = header_size;
    if (!bytes.fits(palette_offset, palette_colors * 4)) {
        fail("palette past the end");
    }
    const uint32_t stride = row_stride(uint32_t(width), bits);
    // Pixels follow the palette directly.
    const uint64_t pixels_offset = palette_offset + palette_colors * 4;
    if (!bytes.fits(pixels_offset, uint64_t(stride) * uint32_t(height))) {
        fail("pixels past the end");
    }
    const uint32_t mask_stride = row_stride(uint32_t(width), 1);
    const uint64_t mask_offset = pixels_offset + uint64_t(stride) * uint32_t(height);
    // The mask is optional only for 32-bit pictures, which can carry their own alpha.
    const bool has_mask = bytes.fits(mask_offset, uint64_t(mask_stride) * uint32_t(height));
    if (!has_mask && bits != 32) {
        fail("transparency mask past the end");
    }

    // Rows are stored bottom first.
    auto masked = [&](int32_t x, int32_t y) {
        if (!has_mask) {
            return false;
        }
        // Rows are flipped: y = 0 reads the last stored mask row.
        const uint8_t* row = bytes.data + mask_offset + uint64_t(mask_stride) * uint32_t(height - 1 - y);
        // Bit 7 is the leftmost pixel; x = 9 reads byte 1, shifted right by 6.
        return (row[x / 8] >> (7 - x % 8) & 1) != 0;
    };
    CursorImage image;
    image.width = width;
    image.height = height;
    // Zero-filled, so masked pixels left untouched are transparent black.
    image.pixels.assign(size_t(width) * size_t(height) * 4, 0);
    bool any_alpha = false;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = bytes.data + pixels_offset + uint64_t(stride) * uint32_t(height - 1 - y);
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* out = &image.pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
            if (bits == 32) {
                const uint8_t* in = row + size_t(x) * 4;
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
                out[3] = in[3];
                // Records whether any alpha byte is nonzero, for the fallback below.
                any_alpha = any_alpha || in[3] != 0;
                continue;
            }
            uint8_t blue;
            uint8_t green;
            uint8_t red;
            if (bits == 24) {
                const uint8_t* in = row + size_t(x) * 3;
                blue = in[0];
                green = in[1];
                red = in[2];
            } else {
                const uint32_t bit = uint32_t(x) * bits;
                // For example, at 4 bits x = 3 starts at bit 12, so this reads byte 1, shifts it
                // by 8-4-4 = 0 and masks 0xF, which is the low nibble.
                const uint32_t index = row[bit / 8] >> (8 - bits - bit % 8) & ((1u << bits) - 1);
                // An index past the palette shows black rather than reading past it.
                const uint8_t* color =
                    index < palette_colors ? bytes.data + palette_offset + uint64_t(index) * 4 : nullptr;
                blue = color ? color[0] : 0;
                green = color ? color[1] : 0;
                red = color ? color[2] : 0;
            }
            // Unmasked pixels are opaque. Masked pixels with a zero colour stay transparent.
            if (!masked(x, y)) {
                out[0] = red;
                out[1] = green;
                out[2] = blue;
                out[3] = 255;
            } else if (red != 0 || green != 0 || blue != 0) {
                // Pixels that invert the screen cannot be drawn by a colour cursor: black.
                out[3] = 255;
            }
        }
    }
    if (bits == 32 && !any_alpha) {
        // Old 32-bit pictures leave alpha empty and rely on the mask.
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                // A set mask bit clears alpha, and a clear bit makes the pixel opaque.
                image.pixels[(size_t(y) * size_t(width) + size_t(x)) * 4 + 3] = masked(x, y) ? 0 : 255;
            }
        }
    }
    return image;
}

CursorImage read_picture(Bytes bytes)
{
    // Anything without the PNG signature is read as a bitmap, which fails on its own checks if it
    // is not one.
    if (bytes.fits(0, sizeof png_signature) && std::memcmp(bytes.data, png_signature, sizeof png_signature) == 0) {
        return read_png(bytes);
    }
    return read_bitmap(bytes);
}

uint32_t directory_side(uint8_t value)
{
    // A side byte of 0 stands for 256.
    return value == 0 ? 256 : value;
}

// An image directory: the picture nearest the usual 32 x 32 is used.
CursorImage read_image_file(Bytes bytes)
{
    if (!bytes.fits(0, 6)) {
        fail("directory header cut");
    }
    const uint32_t type = bytes.u16(2);
    const uint32_t count = bytes.u16(4);
    // The directory starts with a zero word, then type 1 for icons or 2 for cursors, then the
    // picture count.
    if (bytes.u16(0) != 0 || (type != 1 && type != 2)) {
        fail("not a cursor or icon");
    }
    if (count == 0) {
        fail("no pictures");
    }
    if (!bytes.fits(6, uint64_t(count) * 16)) {
        fail("directory past the end");
    }
    size_t chosen = 0;
    uint32_t best = UINT32_MAX;
    for (size_t i = 0; i < count; ++i) {
        const size_t entry = 6 + i * 16;
        const int32_t width = int32_t(directory_side(bytes.data[entry]));
        const int32_t height = int32_t(directory_side(bytes.data[entry + 1]));
        // For example, 48 x 48 and 16 x 16 are both at distance 32. The strict < keeps the earlier
        // entry on a tie.
        const uint32_t distance = uint32_t(std::abs(width - 32) + std::abs(height - 32));
        if (distance < best) {
            best = distance;
            chosen = entry;
        }
    }
    // Each 16-byte entry has the picture's byte size at 8 and its offset at 12.
    const uint32_t size = bytes.u32(chosen + 8);
    const uint32_t offset = bytes.u32(chosen + 12);
    if (!bytes.fits(offset, size)) {
        fail("picture past the end");
    }
    CursorImage image = read_picture(bytes.part(offset, size));
    // Only cursor directories carry hot-spot fields at 4 and 6; icons keep the CursorImage
    // default.
    if (type == 2) {
        // A hot spot outside the picture is moved to its nearest edge.
        image.hotspot_x = std::min<int32_t>(bytes.u16(chosen + 4), image.width - 1);
        image.hotspot_y = std::min<int32_t>(bytes.u16(chosen + 6), image.height - 1);
    }
    return image;
}

uint32_t clamp_jiffies(uint32_t jiffies)
{
    // A rate of 0 becomes 1, so no step has zero length; larger values are capped at
    // max_step_jiffies.
    return std::clamp<uint32_t>(jiffies, 1, CursorFileReader::max_step_jiffies);
}

// A RIFF "ACON": "anih" header, optional "rate" and "seq " tables and a
// "LIST" "fram" of "icon" chunks, each an image directory.
CursorAnimation read_animation(Bytes bytes)
{
    // The RIFF size field plus its 8-byte prefix, but never past the bytes actually given.
    const uint64_t end = std::min<uint64_t>(bytes.size, uint64_t(bytes.u32(4)) + 8);
    bool has_header = false;
    uint32_t frame_count = 0;
    uint32_t step_count = 0;
    uint32_t display_rate = 0;
    std::optional<Bytes> rates;
    std::optional<Bytes> sequence;
    CursorAnimation animation;

    // Chunks start after "RIFF", the size field and "ACON"; read has already checked that 12 bytes
    // exist.
    for (uint64_t position = 12; position + 8 <= end;) {
        const uint64_t data = position + 8;
        const uint32_t size = bytes.u32(size_t(position) + 4);
        // Safe from wrap, since the loop condition keeps data <= end.
        if (size > end - data) {
            fail("chunk past the end");
        }
        const Bytes chunk = bytes.part(data, size);
        if (bytes.tag_at(size_t(position), "anih")) {
            if (has_header) {
                fail("two animation headers");
            }
            // The header has frame count at 4, step count at 8, display rate at 28 and flags at
            // 32, with bit 0 required.
            if (size < 36) {
                fail("animation header cut");
            }
            has_header = true;
            frame_count = chunk.u32(4);
            step_count = chunk.u32(8);
            display_rate = chunk.u32(28);
            if ((chunk.u32(32) & 1) == 0) {
                fail("frames are not cursor pictures");
            }
            if (frame_count == 0 || frame_count > CursorFileReader::max_frames) {
                fail("frame count out of range");
            }
            if (step_count == 0 || step_count > CursorFileReader::max_steps) {
                fail("step count out of range");
            }
        } else if (bytes.tag_at(size_t(position), "rate")) {
            rates = chunk;
        } else if (bytes.tag_at(size_t(position), "seq ")) {
            sequence = chunk;
        } else if (bytes.tag_at(size_t(position), "LIST") && chunk.tag_at(0, "fram")) {
            // Subchunks start after the 4-byte "fram" tag; chunks with other tags are skipped.
            for (uint64_t inner = 4; inner + 8 <= chunk.size;) {
                const uint64_t inner_data = inner + 8;
                const uint32_t inner_size = chunk.u32(size_t(inner) + 4);
                if (inner_size > chunk.size - inner_data) {
                    fail("frame past the end");
                }
                if (chunk.tag_at(size_t(inner), "icon")) {
                    if (animation.m_frames.size() >= CursorFileReader::max_frames) {
                        fail("too many frames");
                    }
                    animation.m_frames.push_back(read_image_file(chunk.part(inner_data, inner_size)));
                }
                // Chunks are padded to even length: size 7 puts the next chunk 8 bytes past the
                // data.
                inner = inner_data + inner_size + (inner_size & 1);
            }
        }
        position = data + size + (size & 1);
    }

    if (!has_header) {
        fail("no animation header");
    }
    if (animation.m_frames.size() < frame_count) {
        fail("fewer frames than the header names");
    }
    // Frames beyond the header's count are dropped.
    animation.m_frames.resize(frame_count);
    // Without a sequence, step i shows frame i, so there can be no more steps than frames.
    if (!sequence && step_count > frame_count) {
        fail("more steps than frames");
    }
    if (sequence && !sequence->fits(0, uint64_t(step_count) * 4)) {
        fail("sequence cut");
    }
    if (rates && !rates->fits(0, uint64_t(step_count) * 4)) {
        fail("rates cut");
    }
    for (uint32_t i = 0; i < step_count; ++i) {
        const uint32_t frame = sequence ? sequence->u32(size_t(i) * 4) : i;
        if (frame >= frame_count) {
            fail("sequence names a missing frame");
        }
        // A per-step rate overrides the header's display rate, and either one is clamped.
        animation.m_steps.push_back({frame, clamp_jiffies(rates ? rates->u32(size_t(i) * 4) : display_rate)});
    }
    return animation;
}

} // namespace

CursorAnimation CursorFileReader::read(const std::string& text)
{
    // The size cap is applied before anything is parsed.
    if (text.size() > max_file_size) {
        fail("file too large");
    }
    const Bytes bytes{reinterpret_cast<const uint8_t*>(text.data()), text.size()};
    if (bytes.tag_at(0, "RIFF")) {
        if (!bytes.tag_at(8, "ACON")) {
            fail("not an animated cursor");
        }
        return read_animation(bytes);
    }
    CursorAnimation still;
    still.m_frames.push_back(read_image_file(bytes));
    // A still cursor gets one step of 1 jiffy showing frame 0; step_at gives 0 for any time.
    still.m_steps.push_back({0, 1});
    return still;
}

} // namespace kq::user_interface_pc
