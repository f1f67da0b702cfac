/*
 * Tests the image engine's decoders, PNG writer and in-place decode paths with gtest. PNG fixtures
 * of every colour type and bit depth are built together with the exact RGBA the decoder must
 * produce, then loaded and compared byte for byte. JPEG checks use tolerances because that format
 * is lossy. Other tests damage or inflate file headers and expect kq::Exception, check the pixel
 * budget, alpha-map merging, set_pixel and sized construction. They also check that decoding BGRA
 * into padded rows gives the same pixels as Image::load. png_cases feeds both the load test and
 * the in-place test, so the two see identical inputs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "ImageFixtures.h"
#include "kq/Exception.h"
#include "kq/image/Image.h"

using kq::image::Image;
using namespace image_fixtures;

namespace {

// One PNG decode case: the layout handed to encode_png and the pixels the engine must return for
// it.
struct PngCase
{
    // Shown through SCOPED_TRACE so a failing case can be identified inside the loop.
    std::string m_label;
    PngLayout m_png_layout;
    // Built pixel by pixel in the same loop that fills the layout's rows, so it holds width ×
    // height × 4 bytes in matching order.
    std::vector<uint8_t> m_expected; // RGBA, rows top first
};

// Samples per pixel for a direct colour type; any other value, RGBA included, counts as four.
uint32_t channels_of(int color_type)
{
    switch (color_type) {
    case PNG_COLOR_TYPE_GRAY:
        return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    default:
        return 4;
    }
}

// What libpng's accurate 16-to-8 reduction makes of a sample.
uint8_t scale_16(uint32_t value)
{
    // Adding 32767, about half of 65535, rounds to nearest instead of truncating. Example: p = 128
    // is stored as 0x807F = 32895; 32895 × 255 + 32767 = 8420992, and / 65535 gives 128. The
    // largest product, 65535 × 255 + 32767, fits easily in 32 bits.
    return uint8_t((value * 255 + 32767) / 65535);
}

// A grey, grey-alpha, RGB or RGBA image of any bit depth, with the RGBA the
// engine must make of it.
PngCase direct_case(const std::string& label, int color_type, int bits, uint32_t width, uint32_t height,
                    bool interlaced = false)
{
    // Each channel sample comes from pattern and is kept at the case's bit depth. The same sample
    // is also scaled to 8 bits for the expected RGBA. Interlacing changes only the flag on the
    // layout: the expected pixels are the same either way.
    PngCase c;
    c.m_label = label;
    c.m_png_layout.m_width = width;
    c.m_png_layout.m_height = height;
    c.m_png_layout.m_bit_depth = bits;
    c.m_png_layout.m_color_type = color_type;
    c.m_png_layout.m_interlaced = interlaced;
    const uint32_t channels = channels_of(color_type);
    for (uint32_t y = 0; y < height; ++y) {
        // Interleaved channel samples for one row, packed to the bit depth by pack_row once the
        // row is complete.
        std::vector<uint32_t> samples;
        for (uint32_t x = 0; x < width; ++x) {
            // Expected 8-bit value of each channel of this pixel; only the first channels entries
            // are filled.
            uint8_t eight[4];
            for (uint32_t ch = 0; ch < channels; ++ch) {
                const uint8_t p = pattern(x, y, ch);
                uint32_t stored;
                if (bits == 16) {
                    // Different high and low bytes, so a reader taking the wrong byte shows.
                    stored = uint32_t(p) << 8 | uint32_t(255 - p);
                    eight[ch] = scale_16(stored);
                } else {
                    // Below 16 bits only the low bits of the pattern survive, scaled to the full
                    // byte range. Example at 2 bits: top = 3, p = 6 keeps 2, and 2 × 255 / 3 =
                    // 170. At 8 bits top is 255, so the byte passes through unchanged.
                    const uint32_t top = (1u << bits) - 1;
                    stored = p & top;
                    eight[ch] = uint8_t(stored * 255 / top);
                }
                samples.push_back(stored);
            }
            // Widening to RGBA: grey is copied into red, green and blue, and a missing alpha
            // channel becomes opaque 255.
            switch (channels) {
            case 1:
                c.m_expected.insert(c.m_expected.end(), {eight[0], eight[0], eight[0], 255});
                break;
            case 2:
                c.m_expected.insert(c.m_expected.end(), {eight[0], eight[0], eight[0], eight[1]});
                break;
            case 3:
                c.m_expected.insert(c.m_expected.end(), {eight[0], eight[1], eight[2], 255});
                break;
            default:
                c.m_expected.insert(c.m_expected.end(), {eight[0], eight[1], eight[2], eight[3]});
                break;
            }
        }
        c.m_png_layout.m_rows.push_back(pack_row(samples, bits));
    }
    return c;
}

// Builds a palette image with the RGBA every index must expand to. alpha_entries sets how many
// leading palette entries get a tRNS alpha; the rest stay opaque.
PngCase palette_case(const std::string& label, int bits, uint32_t width, uint32_t height, size_t alpha_entries,
                     bool interlaced = false)
{
    PngCase c;
    c.m_label = label;
    c.m_png_layout.m_width = width;
    c.m_png_layout.m_height = height;
    c.m_png_layout.m_bit_depth = bits;
    c.m_png_layout.m_color_type = PNG_COLOR_TYPE_PALETTE;
    c.m_png_layout.m_interlaced = interlaced;
    // At 8 bits only 200 entries are made, fewer than an index byte can address, so the indices
    // below must be reduced into range. Smaller depths fill their whole 2^bits table.
    const uint32_t entries = bits == 8 ? 200 : (1u << bits);
    for (uint32_t i = 0; i < entries; ++i) {
        // Colour of entry i, truncated to bytes. Example: entry 2 is (26, 63, 241).
        c.m_png_layout.m_palette.push_back(png_color{png_byte(i * 13), png_byte(i * 29 + 5), png_byte(255 - i * 7)});
    }
    for (size_t i = 0; i < alpha_entries; ++i) {
        // Alpha of entry i. Example: entry 2 gets 83. An index past the last alpha entry falls
        // back to 255 on the line that reads the palette below.
        c.m_png_layout.m_palette_alpha.push_back(png_byte(i * 40 + 3));
    }
    for (uint32_t y = 0; y < height; ++y) {
        std::vector<uint32_t> samples;
        for (uint32_t x = 0; x < width; ++x) {
            // The modulo keeps every stored index inside the palette that was built.
            const uint32_t index = pattern(x, y, 0) % entries;
            samples.push_back(index);
            const png_color& color = c.m_png_layout.m_palette[index];
            const uint8_t alpha = index < alpha_entries ? c.m_png_layout.m_palette_alpha[index] : 255;
            c.m_expected.insert(c.m_expected.end(), {color.red, color.green, color.blue, alpha});
        }
        c.m_png_layout.m_rows.push_back(pack_row(samples, bits));
    }
    return c;
}

// An 8-bit grey or RGB image whose tRNS colour is the colour of pixel (0, 0).
PngCase transparent_color_case(const std::string& label, int color_type)
{
    // 8-bit samples take one byte each in a packed row, so the first bytes of row 0 are pixel (0,
    // 0)'s channels.
    PngCase c = direct_case(label, color_type, 8, 9, 4);
    c.m_png_layout.m_has_transparent_color = true;
    const std::vector<uint8_t>& first = c.m_png_layout.m_rows[0];
    if (color_type == PNG_COLOR_TYPE_GRAY) {
        c.m_png_layout.m_transparent_color.gray = first[0];
    } else {
        c.m_png_layout.m_transparent_color.red = first[0];
        c.m_png_layout.m_transparent_color.green = first[1];
        c.m_png_layout.m_transparent_color.blue = first[2];
    }
    // Every pixel whose expected colour equals pixel (0, 0)'s becomes fully transparent. For grey,
    // red, green and blue are all the grey, so the same three-byte comparison works.
    for (size_t i = 0; i < c.m_expected.size(); i += 4) {
        if (c.m_expected[i] == c.m_expected[0] && c.m_expected[i + 1] == c.m_expected[1]
            && c.m_expected[i + 2] == c.m_expected[2]) {
            c.m_expected[i + 3] = 0;
        }
    }
    return c;
}

// Covers every direct colour type at 8 bits, each grey depth, 16 bits for all direct types, and
// palettes at 1, 2, 4 and 8 bits with and without alpha. It adds three interlaced cases and two
// tRNS-colour cases. Width 13 is not a multiple of 8, so rows at 1, 2 and 4 bits end in a partly
// used byte.
std::vector<PngCase> png_cases()
{
    return {
        direct_case("rgba 8", PNG_COLOR_TYPE_RGBA, 8, 13, 5),
        direct_case("rgb 8", PNG_COLOR_TYPE_RGB, 8, 13, 5),
        direct_case("grey 8", PNG_COLOR_TYPE_GRAY, 8, 13, 5),
        direct_case("grey alpha 8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, 13, 5),
        direct_case("grey 1", PNG_COLOR_TYPE_GRAY, 1, 13, 5),
        direct_case("grey 2", PNG_COLOR_TYPE_GRAY, 2, 13, 5),
        direct_case("grey 4", PNG_COLOR_TYPE_GRAY, 4, 13, 5),
        direct_case("grey 16", PNG_COLOR_TYPE_GRAY, 16, 13, 5),
        direct_case("grey alpha 16", PNG_COLOR_TYPE_GRAY_ALPHA, 16, 13, 5),
        direct_case("rgb 16", PNG_COLOR_TYPE_RGB, 16, 13, 5),
        direct_case("rgba 16", PNG_COLOR_TYPE_RGBA, 16, 13, 5),
        palette_case("palette 8", 8, 13, 5, 0),
        palette_case("palette 8 with alpha", 8, 13, 5, 6),
        palette_case("palette 4", 4, 13, 5, 3),
        palette_case("palette 2", 2, 13, 5, 0),
        palette_case("palette 1", 1, 13, 5, 1),
        direct_case("rgba 8 interlaced", PNG_COLOR_TYPE_RGBA, 8, 13, 11, true),
        direct_case("grey 2 interlaced", PNG_COLOR_TYPE_GRAY, 2, 13, 11, true),
        palette_case("palette 4 interlaced", 4, 13, 11, 2, true),
        transparent_color_case("grey with transparent colour", PNG_COLOR_TYPE_GRAY),
        transparent_color_case("rgb with transparent colour", PNG_COLOR_TYPE_RGB),
    };
}

// Decodes a whole file held in a string into a fresh Image; any kq::Exception from the engine
// propagates to the test.
Image load(const std::string& data, kq::image::ImageType type)
{
    std::istringstream stream(data);
    Image image;
    Image::load(stream, type, image, "test");
    return image;
}

// Formatted text of an engine exception, searched by tests for "too large" or for the file name.
std::string message_of(const kq::Exception& e)
{
    return e.message().format();
}

// A stream that takes nothing.
class RefusingBuffer : public std::streambuf
{
protected:
    // Every write fails: overflow reports eof and xsputn accepts nothing, so the ostream goes bad
    // on the first output Image::save attempts.
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

} // namespace

// For each fixture the decoder must keep the size, give 4 bytes per pixel and reproduce the
// expected RGBA exactly.
TEST(Image, PngLayoutsDecodeToRgba)
{
    for (const PngCase& c : png_cases()) {
        SCOPED_TRACE(c.m_label);
        const Image image = load(encode_png(c.m_png_layout), kq::image::it_png);
        EXPECT_EQ(image.width(), int32_t(c.m_png_layout.m_width));
        EXPECT_EQ(image.height(), int32_t(c.m_png_layout.m_height));
        EXPECT_EQ(image.bytes_per_pixel(), 4);
        EXPECT_EQ(image.pixels(), c.m_expected);
    }
}

// Grey input must widen to equal red, green and blue with opaque alpha. Colour input must stay
// close to its source, with alpha 255.
TEST(Image, GreyJpegWidensToGreyRgbAndColourJpegToOpaqueRgb)
{
    const uint32_t width = 24;
    const uint32_t height = 16;
    std::vector<uint8_t> grey(width * height);
    std::vector<uint8_t> colour(width * height * 3);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            // A horizontal ramp; x reaches at most 23, so x × 10 stays below 256 without wrapping.
            grey[y * width + x] = uint8_t(x * 10);
            // Flat 8x8 blocks survive compression almost unchanged.
            for (uint32_t ch = 0; ch < 3; ++ch) {
                // Each channel is constant within an 8 × 8 block. Example: block (2, 1), channel 2
                // gives (180 + 60 + 140) % 256 = 124.
                colour[(y * width + x) * 3 + ch] = uint8_t(((x / 8) * 90 + (y / 8) * 60 + ch * 70) % 256);
            }
        }
    }
    // Both JPEG encodings must decode to the same widened layout.
    for (const bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        const Image g = load(encode_jpeg(width, height, 1, grey, 100, progressive), kq::image::it_jpeg);
        ASSERT_EQ(g.width(), int32_t(width));
        ASSERT_EQ(g.height(), int32_t(height));
        for (size_t i = 0; i < size_t(width) * height; ++i) {
            const uint8_t* p = g.pixels().data() + i * 4;
            ASSERT_EQ(p[1], p[0]) << i;
            ASSERT_EQ(p[2], p[0]) << i;
            ASSERT_EQ(p[3], 255) << i;
            // Lossy coding is allowed 3 levels of error on grey and 4 on colour, even at quality
            // 100.
            ASSERT_NEAR(p[0], grey[i], 3) << i;
        }
        const Image c = load(encode_jpeg(width, height, 3, colour, 100, progressive), kq::image::it_jpeg);
        ASSERT_EQ(c.pixels().size(), size_t(width) * height * 4);
        for (size_t i = 0; i < size_t(width) * height; ++i) {
            for (size_t ch = 0; ch < 3; ++ch) {
                ASSERT_NEAR(c.pixels()[i * 4 + ch], colour[i * 3 + ch], 4) << i;
            }
            ASSERT_EQ(c.pixels()[i * 4 + 3], 255) << i;
        }
    }
}

// For each byte depth: save returns the number of bytes written, the IHDR says 8 bits with the
// matching colour type, and loading back gives the rows in reverse order.
TEST(Image, SaveWritesLastRowFirstAndRoundTripsUpsideDown)
{
    for (const uint8_t depth : {uint8_t(4), uint8_t(3), uint8_t(1)}) {
        SCOPED_TRACE(int(depth));
        Image image(7, 5, depth);
        for (size_t i = 0; i < image.pixels().size(); ++i) {
            // The values wrap modulo 256, so neighbouring bytes and rows differ and a row swap
            // would show.
            image.pixel_data()[i] = uint8_t(i * 7 + 3);
        }
        std::stringstream stream;
        const uint32_t length = Image::save(stream, image);
        const std::string file = stream.str();
        EXPECT_EQ(length, file.size());
        ASSERT_GT(file.size(), 33u);
        // A PNG holds an 8-byte signature, then IHDR's 4-byte length, 4-byte type, width at 16 and
        // height at 20. That puts the bit depth at 24 and the colour type at 25. The whole IHDR
        // ends at byte 33, hence the size check above.
        EXPECT_EQ(uint8_t(file[24]), 8);                                             // bit depth
        EXPECT_EQ(uint8_t(file[25]), kq::image::byte_depth_to_png_color_type(depth)); // colour type

        const Image back = load(file, kq::image::it_png);
        ASSERT_EQ(back.width(), 7);
        ASSERT_EQ(back.height(), 5);
        for (int32_t y = 0; y < 5; ++y) {
            for (int32_t x = 0; x < 7; ++x) {
                // Loaded row y matches saved row 4 − y, so the saved file is the source flipped
                // vertically.
                const uint8_t* source = image.pixels().data() + size_t((4 - y) * 7 + x) * depth;
                const uint8_t* p = back.pixels().data() + size_t(y * 7 + x) * 4;
                // One byte of grey is replicated to RGB, and depths without alpha load as opaque.
                const uint8_t expected[4] = {source[0], depth == 1 ? source[0] : source[1],
                                             depth == 1 ? source[0] : source[2], depth == 4 ? source[3] : uint8_t(255)};
                EXPECT_EQ(std::vector<uint8_t>(p, p + 4), std::vector<uint8_t>(expected, expected + 4))
                    << x << ", " << y;
            }
        }
    }
}

// Save must throw both when the stream refuses writes and when the image is empty.
TEST(Image, SaveFailuresThrow)
{
    RefusingBuffer refusing;
    std::ostream closed(&refusing);
    Image image(4, 4);
    EXPECT_THROW(Image::save(closed, image), kq::Exception);

    std::stringstream stream;
    EXPECT_THROW(Image::save(stream, Image()), kq::Exception);
}

// Every damaged PNG must raise kq::Exception and leave the 2 × 2 target with its size and 16 bytes
// intact.
TEST(Image, DamagedPngThrowsEngineException)
{
    const PngCase c = direct_case("rgba", PNG_COLOR_TYPE_RGBA, 8, 16, 16);
    const std::string good = encode_png(c.m_png_layout);
    ASSERT_GT(good.size(), 57u);

    std::vector<std::pair<std::string, std::string>> damaged = {
        {"empty", ""},
        {"text", "this is not an image at all"},
        {"signature only", good.substr(0, 8)},
    };
    // Every cut before the final IEND chunk (12 bytes) loses image data.
    for (size_t length = 0; length + 12 < good.size(); length += 7) {
        damaged.emplace_back("cut at " + std::to_string(length), good.substr(0, length));
    }
    std::string bad_crc = good;
    // Byte 20 is the first height byte inside IHDR. It is changed without resealing, so the IHDR
    // CRC no longer matches.
    bad_crc[20] ^= 0x01;
    damaged.emplace_back("header crc", bad_crc);
    std::string bad_data = good;
    // Twenty bytes from the end is 12 for IEND plus 4 for the preceding chunk's CRC plus 4 more.
    // That lands inside the data of the chunk just before IEND, again left unsealed.
    bad_data[good.size() - 20] ^= 0x55;
    damaged.emplace_back("data crc", bad_data);
    std::string bad_depth = good;
    // 3 is not a valid PNG bit depth; fix_png_crc reseals the chunk at offset 8, so only the depth
    // value is wrong.
    bad_depth[24] = 3;
    fix_png_crc(bad_depth, 8);
    damaged.emplace_back("bit depth 3", bad_depth);
    std::string bad_zlib = good;
    // The first IDAT follows IHDR (33 bytes in); break its zlib header and re-seal it.
    bad_zlib[41] = char(0xFF);
    bad_zlib[42] = char(0xFF);
    fix_png_crc(bad_zlib, 33);
    damaged.emplace_back("zlib header", bad_zlib);

    for (const auto& [label, data] : damaged) {
        SCOPED_TRACE(label);
        std::istringstream stream(data);
        Image image(2, 2);
        EXPECT_THROW(Image::load(stream, kq::image::it_png, image, "damaged.png"), kq::Exception);
        EXPECT_EQ(image.width(), 2); // left as it was
        EXPECT_EQ(image.pixels().size(), 16u);
    }
}

TEST(Image, DamagedJpegThrowsEngineException)
{
    // Multiplying by 13 with byte wraparound gives busy content, so the compressed data is long
    // enough for many cuts.
    std::vector<uint8_t> pixels(32 * 32 * 3);
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = uint8_t(i * 13);
    }
    for (const bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        const std::string good = encode_jpeg(32, 32, 3, pixels, 90, progressive);
        std::vector<std::pair<std::string, std::string>> damaged = {
            {"empty", ""},
            {"text", "this is not an image at all"},
            {"start marker only", good.substr(0, 2)},
        };
        // Cuts step by 29 bytes, stopping before the two-byte end marker, which the next case
        // removes on its own.
        for (size_t length = 0; length + 2 < good.size(); length += 29) {
            damaged.emplace_back("cut at " + std::to_string(length), good.substr(0, length));
        }
        damaged.emplace_back("without end marker", good.substr(0, good.size() - 2));
        std::string empty_frame = good;
        set_jpeg_size(empty_frame, 0, 0);
        damaged.emplace_back("zero size", empty_frame);
        std::string bad_marker = good;
        // Changes the byte after the frame offset, making the header announce a frame type the
        // decoder does not support.
        bad_marker[jpeg_frame_offset(good) + 1] = char(0xCF); // an arithmetic-coded frame type
        damaged.emplace_back("unsupported frame", bad_marker);

        for (const auto& [label, data] : damaged) {
            SCOPED_TRACE(label);
            std::istringstream stream(data);
            Image image;
            // Only the exception type is checked here; JPEG leaves the state of the target
            // unchecked.
            EXPECT_THROW(Image::load(stream, kq::image::it_jpeg, image, "damaged.jpg"), kq::Exception);
        }
    }
}

// Sides above 8192, or absurd sizes, written into otherwise valid headers must be refused.
TEST(Image, HugeHeaderDimensionsAreRefused)
{
    PngCase line = direct_case("grey", PNG_COLOR_TYPE_GRAY, 8, 1, 1);
    std::string png = encode_png(line.m_png_layout);
    const std::pair<uint32_t, uint32_t> sizes[] = {
        {8193, 1}, {1, 8193}, {100000, 100000}, {0x7FFFFFFF, 0x7FFFFFFF}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        std::string huge = png;
        // Width and height sit at bytes 16 and 20 of the PNG, inside IHDR. The chunk is resealed
        // so only the size is out of range.
        put_big_endian_32(huge, 16, width);
        put_big_endian_32(huge, 20, height);
        fix_png_crc(huge, 8);
        std::istringstream stream(huge);
        Image image;
        EXPECT_THROW(Image::load(stream, kq::image::it_png, image), kq::Exception);
    }

    // The JPEG cases require the engine's own "too large" message, not just any decoder failure.
    const std::string jpeg = encode_jpeg(8, 8, 1, std::vector<uint8_t>(64, 128));
    const std::pair<uint32_t, uint32_t> jpeg_sizes[] = {{8193, 8}, {8, 8193}, {65500, 65500}};
    for (const auto& [width, height] : jpeg_sizes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        std::string huge = jpeg;
        set_jpeg_size(huge, width, height);
        std::istringstream stream(huge);
        Image image;
        try {
            Image::load(stream, kq::image::it_jpeg, image, "huge.jpg");
            ADD_FAILURE() << "decoded";
        } catch (const kq::Exception& e) {
            EXPECT_NE(message_of(e).find("too large"), std::string::npos) << message_of(e);
        }
    }
    // Beyond what libjpeg itself accepts.
    std::string beyond = jpeg;
    set_jpeg_size(beyond, 65535, 65535);
    std::istringstream stream(beyond);
    Image image;
    EXPECT_THROW(Image::load(stream, kq::image::it_jpeg, image), kq::Exception);
}

// 8192 is the largest accepted side: together with the 8193 refusals above it pins the limit
// exactly.
TEST(Image, LargestSideDecodes)
{
    PngLayout png_layout;
    png_layout.m_width = 8192;
    png_layout.m_height = 1;
    png_layout.m_color_type = PNG_COLOR_TYPE_GRAY;
    png_layout.m_rows.push_back(std::vector<uint8_t>(8192, 7));
    const Image image = load(encode_png(png_layout), kq::image::it_png);
    EXPECT_EQ(image.width(), 8192);
    EXPECT_EQ(image.pixels().size(), 8192u * 4);
}

// Decoders refuse more than 2^24 pixels on the header alone: a 4096 x 4096
// texture loads, one row or column more is refused before any pixel is read.
TEST(Image, PixelBudget)
{
    // A genuine 4096 × 4096 grey image is exactly 2^24 pixels and must load.
    PngLayout png_layout;
    png_layout.m_width = 4096;
    png_layout.m_height = 4096;
    png_layout.m_color_type = PNG_COLOR_TYPE_GRAY;
    png_layout.m_rows.assign(4096, std::vector<uint8_t>(4096, 128));
    // The refused cases are tiny files with enlarged headers, so refusal cannot depend on reading
    // pixel data.
    const std::string small_png = encode_png(direct_case("grey", PNG_COLOR_TYPE_GRAY, 8, 1, 1).m_png_layout);
    const std::string small_jpeg = encode_jpeg(8, 8, 1, std::vector<uint8_t>(64, 7));
    // Rewrites the IHDR size fields and reseals the chunk at offset 8.
    const auto png_claiming = [&](uint32_t width, uint32_t height) {
        std::string png = small_png;
        put_big_endian_32(png, 16, width);
        put_big_endian_32(png, 20, height);
        fix_png_crc(png, 8);
        return png;
    };
    const auto jpeg_claiming = [&](uint32_t width, uint32_t height) {
        std::string jpeg = small_jpeg;
        set_jpeg_size(jpeg, width, height);
        return jpeg;
    };

    struct Case
    {
        std::string m_label;
        kq::image::ImageType m_type;
        std::string m_data;
        bool m_loads;
    };
    // 4097 × 4096 is 16,781,312 pixels, just over 2^24 = 16,777,216. 8192 × 2049 keeps each side
    // within the 8192 limit and still exceeds the budget, so the pixel count is tested separately
    // from the side limit.
    const Case cases[] = {
        {"png 4096x4096", kq::image::it_png, encode_png(png_layout), true},
        {"jpeg 4096x4096", kq::image::it_jpeg, encode_jpeg(4096, 4096, 1, std::vector<uint8_t>(4096 * 4096, 128), 50),
         true},
        {"png 4097x4096", kq::image::it_png, png_claiming(4097, 4096), false},
        {"png 4096x4097", kq::image::it_png, png_claiming(4096, 4097), false},
        {"png 8192x2049", kq::image::it_png, png_claiming(8192, 2049), false},
        {"png 8192x8192", kq::image::it_png, png_claiming(8192, 8192), false},
        {"jpeg 4097x4096", kq::image::it_jpeg, jpeg_claiming(4097, 4096), false},
        {"jpeg 4096x4097", kq::image::it_jpeg, jpeg_claiming(4096, 4097), false},
        {"jpeg 8192x2049", kq::image::it_jpeg, jpeg_claiming(8192, 2049), false},
        {"jpeg 8192x8192", kq::image::it_jpeg, jpeg_claiming(8192, 8192), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_label);
        if (c.m_loads) {
            const Image image = load(c.m_data, c.m_type);
            EXPECT_EQ(image.width(), 4096);
            EXPECT_EQ(image.height(), 4096);
            ASSERT_EQ(image.pixels().size(), size_t(4096) * 4096 * 4);
            EXPECT_EQ(image.pixels()[0], 128);
            // The last byte is the last pixel's alpha, which grey input makes opaque.
            EXPECT_EQ(image.pixels().back(), 255);
            continue;
        }
        try {
            load(c.m_data, c.m_type);
            ADD_FAILURE() << "decoded";
        } catch (const kq::Exception& e) {
            EXPECT_NE(message_of(e).find("too large"), std::string::npos) << message_of(e);
        }
    }
}

// Merging a map keeps the image's red, green and blue and replaces alpha with the map's grey,
// widened the same way a normal load widens it.
TEST(Image, AlphaMapSetsAlphaFromGrey)
{
    const PngCase colour = direct_case("rgb", PNG_COLOR_TYPE_RGB, 8, 13, 5);
    const Image original = load(encode_png(colour.m_png_layout), kq::image::it_png);

    // Grey, grey with alpha (the grey counts, not the alpha), and RGB whose
    // channels are equal: each must give the grey value as alpha.
    const std::vector<PngCase> maps = {
        direct_case("grey", PNG_COLOR_TYPE_GRAY, 8, 13, 5),
        direct_case("grey alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, 13, 5),
        direct_case("grey 4", PNG_COLOR_TYPE_GRAY, 4, 13, 5),
        direct_case("grey 16", PNG_COLOR_TYPE_GRAY, 16, 13, 5),
    };
    for (const PngCase& map : maps) {
        SCOPED_TRACE(map.m_label);
        Image image = original;
        std::istringstream stream(encode_png(map.m_png_layout));
        // This overload takes the image before the type and merges into an already loaded image
        // instead of replacing it.
        Image::load(stream, image, kq::image::it_png, "map_alpha.png");
        for (size_t i = 0; i < 13 * 5; ++i) {
            // The red byte of the map's expected RGBA is its grey at 8 bits, including the 4- and
            // 16-bit scalings.
            ASSERT_EQ(image.pixels()[i * 4 + 3], map.m_expected[i * 4]) << i; // the grey
            ASSERT_EQ(image.pixels()[i * 4 + 0], original.pixels()[i * 4 + 0]) << i;
            ASSERT_EQ(image.pixels()[i * 4 + 1], original.pixels()[i * 4 + 1]) << i;
            ASSERT_EQ(image.pixels()[i * 4 + 2], original.pixels()[i * 4 + 2]) << i;
        }
    }
}

// A colour map is turned into grey before use, so equal channels give that value and pure colours
// give an intermediate grey.
TEST(Image, ColourAlphaMapIsReadAsGrey)
{
    PngLayout png_layout;
    png_layout.m_width = 4;
    png_layout.m_height = 1;
    png_layout.m_color_type = PNG_COLOR_TYPE_RGB;
    // Four pixels: grey 10, grey 200, pure red and pure blue.
    png_layout.m_rows.push_back({10, 10, 10, 200, 200, 200, 255, 0, 0, 0, 0, 255});
    Image image(4, 1);
    std::istringstream stream(encode_png(png_layout));
    Image::load(stream, image, kq::image::it_png, "map_alpha.png");
    EXPECT_EQ(image.pixels()[3], 10);
    EXPECT_EQ(image.pixels()[7], 200);
    // Pure red and pure blue are dark greys, not their first channel byte.
    EXPECT_GT(image.pixels()[11], 30);
    EXPECT_LT(image.pixels()[11], 100);
    EXPECT_LT(image.pixels()[15], 40);
    // The target was zero-filled by its constructor and the merge writes only alpha.
    EXPECT_EQ(image.pixels()[0], 0); // colour untouched
}

// The alpha taken from a grey JPEG must equal, byte for byte, the grey that a normal load of the
// same file produces.
TEST(Image, GreyJpegAlphaMapMatchesItsDecodedGrey)
{
    std::vector<uint8_t> grey(20 * 12);
    for (size_t i = 0; i < grey.size(); ++i) {
        grey[i] = uint8_t(i * 5);
    }
    const std::string map = encode_jpeg(20, 12, 1, grey, 85);
    const Image decoded = load(map, kq::image::it_jpeg);
    Image image(20, 12);
    std::istringstream stream(map);
    Image::load(stream, image, kq::image::it_jpeg, "map_alpha.jpg");
    for (size_t i = 0; i < grey.size(); ++i) {
        ASSERT_EQ(image.pixels()[i * 4 + 3], decoded.pixels()[i * 4]) << i;
    }

    // A colour JPEG is reduced to its grey as well.
    std::vector<uint8_t> rgb(20 * 12 * 3, 90);
    Image from_colour(20, 12);
    std::istringstream colour_stream(encode_jpeg(20, 12, 3, rgb, 100));
    Image::load(colour_stream, from_colour, kq::image::it_jpeg, "map_alpha.jpg");
    // Flat colour 90 in all channels must give an alpha within 2 of 90.
    EXPECT_NEAR(from_colour.pixels()[3], 90, 2);
}

TEST(Image, AlphaMapOfAnotherSizeIsRefusedNamingTheFile)
{
    // Each size is off by one in one direction, plus 1 × 1; any mismatch must be refused.
    const std::pair<uint32_t, uint32_t> sizes[] = {{12, 5}, {13, 4}, {14, 5}, {13, 6}, {1, 1}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const PngCase map = direct_case("grey", PNG_COLOR_TYPE_GRAY, 8, width, height);
        Image image(13, 5);
        std::istringstream stream(encode_png(map.m_png_layout));
        try {
            Image::load(stream, image, kq::image::it_png, "wall_alpha.png");
            ADD_FAILURE() << "merged";
        } catch (const kq::Exception& e) {
            EXPECT_NE(message_of(e).find("wall_alpha.png"), std::string::npos) << message_of(e);
        }
        // A refused merge must leave the zero-filled target as it was.
        EXPECT_EQ(image.pixels(), std::vector<uint8_t>(13 * 5 * 4, 0)); // unchanged
    }

    // An image that was never loaded takes no alpha map.
    Image empty;
    std::istringstream stream(encode_png(direct_case("grey", PNG_COLOR_TYPE_GRAY, 8, 1, 1).m_png_layout));
    EXPECT_THROW(Image::load(stream, empty, kq::image::it_png, "a_alpha.png"), kq::Exception);
}

// TGA is a known type that neither load path decodes. Both forms must throw, with argument 2 of
// the message naming the function.
TEST(Image, TgaCannotBeDecoded)
{
    std::istringstream stream("whatever");
    Image image(1, 1);
    try {
        Image::load(stream, kq::image::it_tga, image);
        ADD_FAILURE();
    } catch (const kq::Exception& e) {
        EXPECT_EQ(e.message().m_arguments[2].m_text, "void Image::load");
    }
    try {
        Image::load(stream, image, kq::image::it_tga, "a_alpha.tga");
        ADD_FAILURE();
    } catch (const kq::Exception& e) {
        EXPECT_EQ(e.message().m_arguments[2].m_text, "void Image::load");
    }
}

// set_pixel takes an ARGB word with alpha in the top byte and writes only the channels the image's
// depth holds.
TEST(Image, SetPixelStoresArgbByDepth)
{
    const uint32_t argb = 0x80FF0000; // alpha 128, red 255
    Image rgba(3, 2, 4);
    // Row 1, column 2 of a 3-wide image is pixel 5, bytes 20 to 23, written in the order red,
    // green, blue, alpha.
    Image::set_pixel(rgba, argb, 1, 2);
    EXPECT_EQ(std::vector<uint8_t>(rgba.pixels().begin() + 20, rgba.pixels().end()),
              (std::vector<uint8_t>{255, 0, 0, 128}));
    EXPECT_EQ(std::count(rgba.pixels().begin(), rgba.pixels().end(), 0), 22); // 20 untouched, green and blue

    Image rgb(3, 2, 3);
    // At depth 3 the alpha byte 0x11 is dropped; pixel (0, 1) is bytes 3 to 5.
    Image::set_pixel(rgb, 0x11223344, 0, 1);
    EXPECT_EQ(std::vector<uint8_t>(rgb.pixels().begin() + 3, rgb.pixels().begin() + 6),
              (std::vector<uint8_t>{0x22, 0x33, 0x44}));

    Image alpha(3, 2, 1);
    // At depth 1 only the alpha byte is kept.
    Image::set_pixel(alpha, argb, 1, 0);
    EXPECT_EQ(alpha.pixels()[3], 128);

    // Pairs are row then column: row 2 and column 3 are one past the 2 × 3 image, and negatives
    // are refused too.
    const std::pair<int32_t, int32_t> outside[] = {{-1, 0}, {0, -1}, {2, 0}, {0, 3}};
    for (const auto& [row, column] : outside) {
        EXPECT_THROW(Image::set_pixel(rgba, argb, row, column), kq::Exception) << row << ", " << column;
    }
}

// The two-argument constructor defaults to 4 bytes per pixel and zero-fills. It refuses negative
// sides, sides over max_side and depth 2.
TEST(Image, SizedImageIsZeroedAndChecked)
{
    const Image image(5, 3);
    EXPECT_EQ(image.bytes_per_pixel(), 4);
    EXPECT_EQ(image.pixels(), std::vector<uint8_t>(60, 0));
    EXPECT_THROW(Image(-1, 3), kq::Exception);
    EXPECT_THROW(Image(3, Image::max_side + 1), kq::Exception);
    EXPECT_THROW(Image(3, 3, 2), kq::Exception);
}

TEST(Image, ByteDepthToPngColorType)
{
    // Depths 1, 3 and 4 map to the PNG colour types grey (0), RGB (2) and RGBA (6). Anything else
    // throws, naming this function in argument 2.
    EXPECT_EQ(kq::image::byte_depth_to_png_color_type(1), 0u);
    EXPECT_EQ(kq::image::byte_depth_to_png_color_type(3), 2u);
    EXPECT_EQ(kq::image::byte_depth_to_png_color_type(4), 6u);
    for (const uint32_t bad : {0u, 2u, 5u}) {
        try {
            kq::image::byte_depth_to_png_color_type(bad);
            ADD_FAILURE() << bad;
        } catch (const kq::Exception& e) {
            EXPECT_EQ(e.message().m_arguments[2].m_text, "UInt byte_depth_to_png_color_type");
        }
    }
}

namespace {

// Decodes into rows wider than the picture, the padding marked, as a texture takes them in place.
struct PaddedTarget
{
    // Extra bytes per row. Each row's pitch is width × 4 + 12, so a decoder that ignores the pitch
    // would write into the marked bytes or misplace rows.
    static constexpr size_t padding = 12;
    static constexpr uint8_t mark = 0xA5;

    // The returned callback lets the decoder report the size and channel count. It allocates rows
    // that start full of the mark and returns the buffer and pitch to write to. The pointer stays
    // valid only while m_bytes is not reassigned, which happens only when the callback is called
    // again.
    kq::image::PixelTargetOf target_of()
    {
        return [this](uint32_t width, uint32_t height, uint32_t channels) {
            m_width = width;
            m_height = height;
            m_channels = channels;
            m_bytes.assign((size_t(width) * 4 + padding) * height, mark);
            return kq::image::PixelTarget{m_bytes.data(), size_t(width) * 4 + padding};
        };
    }

    // The picture red first, the padding checked.
    std::vector<uint8_t> rgba() const
    {
        std::vector<uint8_t> pixels;
        // Example: width 13 gives a pitch of 64, with bytes 52 to 63 of each row as padding.
        const size_t pitch = size_t(m_width) * 4 + padding;
        for (uint32_t y = 0; y < m_height; ++y) {
            const uint8_t* row = m_bytes.data() + y * pitch;
            for (uint32_t x = 0; x < m_width; ++x) {
                // The target holds blue, green, red, alpha; swapping bytes 0 and 2 gives the RGBA
                // order that load returns.
                pixels.insert(pixels.end(), {row[x * 4 + 2], row[x * 4 + 1], row[x * 4], row[x * 4 + 3]});
            }
            EXPECT_TRUE(std::all_of(row + size_t(m_width) * 4, row + pitch, [](uint8_t b) { return b == mark; }))
                << "row " << y;
        }
        return pixels;
    }

    uint32_t m_width = 0;
    uint32_t m_height = 0;
    uint32_t m_channels = 0;
    std::vector<uint8_t> m_bytes;
};

// Decodes through the callback path; the target must report four channels whatever the file holds.
std::vector<uint8_t> decoded_in_place(const std::string& file, kq::image::ImageType type, PaddedTarget& target)
{
    std::istringstream stream(file);
    Image::decode_bgra(stream, type, target.target_of(), "in_place");
    EXPECT_EQ(target.m_channels, 4u);
    return target.rgba();
}

} // namespace

// In-place decoding must match the PNG fixtures exactly, and for JPEG must equal the bytes load
// produces for the same file, baseline and progressive, grey and colour.
TEST(Image, DecodesInPlaceBlueFirstAsLoadDecodesRedFirst)
{
    for (const PngCase& c : png_cases()) {
        SCOPED_TRACE(c.m_label);
        PaddedTarget target;
        EXPECT_EQ(decoded_in_place(encode_png(c.m_png_layout), kq::image::it_png, target), c.m_expected);
    }
    std::vector<uint8_t> grey(24 * 16);
    std::vector<uint8_t> colour(24 * 16 * 3);
    for (size_t i = 0; i < grey.size(); ++i) {
        grey[i] = uint8_t(i * 7);
        colour[i * 3] = uint8_t(i);
        colour[i * 3 + 1] = uint8_t(255 - i);
        colour[i * 3 + 2] = uint8_t(i * 3);
    }
    for (const bool progressive : {false, true}) {
        for (const auto& [channels, samples] : {std::make_pair(1, &grey), std::make_pair(3, &colour)}) {
            SCOPED_TRACE(std::to_string(channels) + (progressive ? " progressive" : " baseline"));
            const std::string file = encode_jpeg(24, 16, uint32_t(channels), *samples, 90, progressive);
            PaddedTarget target;
            EXPECT_EQ(decoded_in_place(file, kq::image::it_jpeg, target), load(file, kq::image::it_jpeg).pixels());
        }
    }
}

// Decoding colour in place and then writing a map's alpha into the same padded rows must give what
// loading and merging give.
TEST(Image, AlphaMapDecodesInPlaceAsItLoads)
{
    const PngCase colour = direct_case("rgb", PNG_COLOR_TYPE_RGB, 8, 13, 5);
    std::vector<uint8_t> grey(13 * 5);
    for (size_t i = 0; i < grey.size(); ++i) {
        grey[i] = uint8_t(i * 4);
    }
    const std::pair<std::string, kq::image::ImageType> maps[] = {
        {encode_png(direct_case("grey 4", PNG_COLOR_TYPE_GRAY, 4, 13, 5).m_png_layout), kq::image::it_png},
        {encode_jpeg(13, 5, 1, grey, 85), kq::image::it_jpeg},
    };
    for (const auto& [map, type] : maps) {
        PaddedTarget target;
        std::istringstream stream(encode_png(colour.m_png_layout));
        Image::decode_bgra(stream, kq::image::it_png, target.target_of(), "colour.png");
        std::istringstream map_stream(map);
        // decode_alpha takes the pitch and the expected width and height explicitly, since the
        // target carries no size of its own.
        Image::decode_alpha(map_stream, type, {target.m_bytes.data(), 13 * 4 + PaddedTarget::padding}, 13, 5,
                            "map_alpha");

        Image loaded = load(encode_png(colour.m_png_layout), kq::image::it_png);
        std::istringstream loaded_map(map);
        Image::load(loaded_map, loaded, type, "map_alpha");
        EXPECT_EQ(target.rgba(), loaded.pixels());

        std::istringstream wrong_size(map);
        // A 12-wide request for a 13-wide map must be refused for both PNG and JPEG maps.
        EXPECT_THROW(Image::decode_alpha(wrong_size, type, {target.m_bytes.data(), 13 * 4}, 12, 5, "map_alpha"),
                     kq::Exception);
    }
}
