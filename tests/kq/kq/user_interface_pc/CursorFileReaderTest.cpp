/*
 * Tests CursorFileReader::read, which turns the bytes of a still cursor or icon file, or of a RIFF
 * animated cursor, into a CursorAnimation of frames and steps. The files are built with the
 * cursor_files helpers or written by CursorFileWriter, then read back. The tests cover round
 * trips, every supported pixel depth, row order, PNG pictures and the choice among entries,
 * animation sequences and rates, and malformed files. Each malformed file must throw a
 * kq::Exception whose message contains a given reason.
 */
#include <gtest/gtest.h>

#include <functional>

#include "CursorFiles.h"
#include "kq/Exception.h"
#include "kq/kq/image/ImageFixtures.h"
#include "kq/user_interface_pc/CursorFileReader.h"
#include "kq/user_interface_pc/CursorFileWriter.h"

using namespace kq::user_interface_pc;
using namespace cursor_files;

namespace {

void expect_same(const CursorImage& actual, const CursorImage& expected)
{
    EXPECT_EQ(actual.width, expected.width);
    EXPECT_EQ(actual.height, expected.height);
    EXPECT_EQ(actual.hotspot_x, expected.hotspot_x);
    EXPECT_EQ(actual.hotspot_y, expected.hotspot_y);
    // The pixel vectors are compared with == inside EXPECT_TRUE, so a mismatch reports only that
    // they differ, not where.
    EXPECT_TRUE(actual.pixels == expected.pixels);
}

// Unpacks each 32-bit value into four bytes, high byte first: 0x102030FF gives 0x10, 0x20, 0x30,
// 0xFF.
std::vector<uint8_t> rgba(std::initializer_list<uint32_t> colors)
{
    std::vector<uint8_t> out;
    for (uint32_t c : colors) {
        out.push_back(uint8_t(c >> 24));
        out.push_back(uint8_t(c >> 16));
        out.push_back(uint8_t(c >> 8));
        out.push_back(uint8_t(c));
    }
    return out;
}

std::string still(const Bitmap& bitmap, uint16_t hotspot_x = 0, uint16_t hotspot_y = 0)
{
    // Wraps one encoded bitmap in a one-entry directory. The entry's width and height are cast to
    // a byte each, and the hot spot defaults to (0, 0).
    return directory({{uint8_t(bitmap.width), uint8_t(bitmap.height), hotspot_x, hotspot_y, encode(bitmap)}});
}

std::string two_frame_animation()
{
    const std::string frame = CursorFileWriter::write_cursor(pattern_image(4, 4));
    // Two identical 4 x 4 frames, a header naming 2 frames and 3 steps at rate 6, and the sequence
    // 0, 1, 0.
    return riff(chunk("anih", animation_header(2, 3, 6, 3)) + chunk("seq ", table({0, 1, 0}))
                + chunk("LIST", "fram" + chunk("icon", frame) + chunk("icon", frame)));
}

} // namespace

TEST(CursorFileReader, WrittenCursorsReadBackExactly)
{
    for (const auto& size : {std::pair<int, int>{1, 1}, {32, 32}, {33, 17}, {7, 64}, {256, 256}}) {
        SCOPED_TRACE(std::to_string(size.first) + " x " + std::to_string(size.second));
        // The hot spot is (width / 2, height - 1), so both coordinates vary. For example, 33 x 17
        // gets (16, 16).
        const CursorImage image = pattern_image(size.first, size.second, size.first / 2, size.second - 1);
        const CursorAnimation read = CursorFileReader::read(CursorFileWriter::write_cursor(image));
        ASSERT_EQ(read.m_frames.size(), 1u);
        EXPECT_FALSE(read.animated());
        expect_same(read.m_frames[0], image);
    }

    CursorAnimation animation;
    animation.m_frames = {pattern_image(32, 32, 1, 2), pattern_image(16, 24, 15, 0), pattern_image(3, 5)};
    // Steps repeat frames and leave frame order, and jiffies as large as 3600 survive the round
    // trip.
    animation.m_steps = {{2, 10}, {0, 1}, {1, 3600}, {0, 7}, {2, 2}};
    const CursorAnimation read = CursorFileReader::read(CursorFileWriter::write_animation(animation));
    ASSERT_EQ(read.m_frames.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        expect_same(read.m_frames[i], animation.m_frames[i]);
    }
    ASSERT_EQ(read.m_steps.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(read.m_steps[i].frame, animation.m_steps[i].frame);
        EXPECT_EQ(read.m_steps[i].jiffies, animation.m_steps[i].jiffies);
    }
}

TEST(CursorFileReader, PaletteAndMaskPicturesBecomeColourAndAlpha)
{
    // Four pixels: black, white, transparent, and one that would invert the screen.
    struct DepthCase
    {
        const char* title;
        Bitmap bitmap;
        std::vector<uint8_t> expected;
    };
    const std::vector<uint8_t> four = rgba({0x000000FF, 0xFFFFFFFF, 0x00000000, 0x000000FF});
    // When the mask bit is set, a black pixel reads as fully transparent, but a white one is read
    // as opaque black. In the 1 bit case, entry 3 has palette index 1 (white) with its mask bit
    // set, so it gives 0x000000FF.
    const DepthCase cases[] = {
        {"1 bit", {1, 4, 1, {0x000000, 0xFFFFFF}, {0, 1, 0, 1}, {false, false, true, true}}, four},
        {"4 bits", {4, 4, 1, {0x000000, 0x102030, 0xFFFFFF}, {0, 2, 0, 2}, {false, false, true, true}}, four},
        {"8 bits", {8, 4, 1, {0x000000, 0xFFFFFF}, {0, 1, 0, 1}, {false, false, true, true}, true, 2}, four},
        {"24 bits", {24, 4, 1, {}, {0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF}, {false, false, true, true}}, four},
        {"4 bits, colours from the palette", {4, 2, 1, {0, 0x102030, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xA0B0C0},
         {1, 15}, {}}, rgba({0x102030FF, 0xA0B0C0FF})},
        {"8 bits, an index past the palette is black", {8, 2, 1, {0xFFFFFF}, {0, 9}, {}, true, 1},
         rgba({0xFFFFFFFF, 0x000000FF})},
        {"32 bits with alpha ignore the mask", {32, 2, 1, {}, {0x80112233, 0x00445566}, {true, false}},
         rgba({0x11223380, 0x44556600})},
        {"32 bits without alpha use the mask", {32, 2, 1, {}, {0x00112233, 0x00445566}, {true, false}},
         rgba({0x11223300, 0x445566FF})},
        {"32 bits without alpha or mask are opaque", {32, 2, 1, {}, {0x00112233, 0x00445566}, {}, false},
         rgba({0x112233FF, 0x445566FF})},
    };
    for (const DepthCase& c : cases) {
        SCOPED_TRACE(c.title);
        const CursorAnimation read = CursorFileReader::read(still(c.bitmap));
        ASSERT_EQ(read.m_frames.size(), 1u);
        EXPECT_EQ(read.m_frames[0].pixels, c.expected);
    }
}

TEST(CursorFileReader, RowsAreReadBottomFirstAcrossPaddedStrides)
{
    // This is a 1 bit picture 3 pixels wide and 2 high. The read returns the pixels in the order
    // they are listed here, so the reader has to reverse the stored row order and step over each
    // row's padding.
    Bitmap bitmap{1, 3, 2, {0x000000, 0xFFFFFF}, {1, 0, 0, 0, 0, 1}, {false, false, false, true, true, false}};
    const CursorAnimation read = CursorFileReader::read(still(bitmap));
    EXPECT_EQ(read.m_frames[0].pixels,
              rgba({0xFFFFFFFF, 0x000000FF, 0x000000FF, 0x00000000, 0x00000000, 0xFFFFFFFF}));
}

TEST(CursorFileReader, PngPicturesAndTheEntryNearest32)
{
    image_fixtures::PngLayout picture;
    picture.m_width = 2;
    picture.m_height = 1;
    picture.m_rows = {{1, 2, 3, 4, 5, 6, 7, 8}};
    const std::string png = image_fixtures::encode_png(picture);
    const Bitmap big{32, 48, 48, {}, std::vector<uint32_t>(48 * 48, 0xFF00FF00), {}};
    const Bitmap small{32, 16, 16, {}, std::vector<uint32_t>(16 * 16, 0xFFFF0000), {}};
    // Of the entries 48, 30 and 16 pixels wide, the 30 one is read, since its distance from 32 is
    // 2 against 16 for the others. It is a PNG, whose bytes 1 to 8 come back unchanged as pixels,
    // and its hot spot x is 1.
    const std::string file =
        directory({{48, 48, 0, 0, encode(big)}, {30, 30, 1, 0, png}, {16, 16, 0, 0, encode(small)}});
    const CursorAnimation read = CursorFileReader::read(file);
    EXPECT_EQ(read.m_frames[0].width, 2);
    EXPECT_EQ(read.m_frames[0].pixels, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(read.m_frames[0].hotspot_x, 1);

    // Icons have no hot spot; a cursor's lies inside its picture.
    EXPECT_EQ(CursorFileReader::read(directory({{1, 1, 0, 0, png}}, 1)).m_frames[0].hotspot_x, 0);
    // A hot spot of (900, 3) in a 2 x 1 picture is clamped to (1, 0), the last column and row.
    const CursorAnimation clamped = CursorFileReader::read(directory({{2, 1, 900, 3, png}}));
    EXPECT_EQ(clamped.m_frames[0].hotspot_x, 1);
    EXPECT_EQ(clamped.m_frames[0].hotspot_y, 0);
}

TEST(CursorFileReader, AnimationsFollowTheirSequenceAndRates)
{
    const std::string frame = CursorFileWriter::write_cursor(pattern_image(2, 2));
    const std::string frames = chunk("LIST", "fram" + chunk("icon", frame) + chunk("icon", frame));
    struct AnimationCase
    {
        const char* title;
        std::string file;
        std::vector<CursorAnimation::Step> steps;
    };
    // Without a seq chunk the frames play in order, each at the header's rate. A rate chunk gives
    // each step its own jiffies: header steps 3, seq 1, 1, 0 and rates 1, 2, 3 give (1, 1), (1,
    // 2), (0, 3). Rates of 0 and 100000 are clamped to 1 and 3600. A LIST that is not "fram" is
    // skipped, and so is an unknown chunk, along with the pad byte after an odd size such as "x".
    // The header may also come after the frames.
    const AnimationCase cases[] = {
        {"frames in order at the header rate", riff(chunk("anih", animation_header(2, 2, 5)) + frames),
         {{0, 5}, {1, 5}}},
        {"sequence and rates", riff(chunk("anih", animation_header(2, 3, 5, 3)) + chunk("rate", table({1, 2, 3}))
                                    + chunk("seq ", table({1, 1, 0})) + frames),
         {{1, 1}, {1, 2}, {0, 3}}},
        {"rates clamped", riff(chunk("anih", animation_header(2, 2, 0)) + chunk("rate", table({0, 100000})) + frames),
         {{0, 1}, {1, 3600}}},
        {"odd chunks skipped with their padding",
         riff(chunk("LIST", "INFOabc") + chunk("anih", animation_header(2, 1, 4)) + chunk("junk", "x") + frames),
         {{0, 4}}},
        {"frames before the header", riff(frames + chunk("anih", animation_header(2, 2, 1))), {{0, 1}, {1, 1}}},
    };
    for (const AnimationCase& c : cases) {
        SCOPED_TRACE(c.title);
        const CursorAnimation read = CursorFileReader::read(c.file);
        EXPECT_EQ(read.m_frames.size(), 2u);
        ASSERT_EQ(read.m_steps.size(), c.steps.size());
        for (size_t i = 0; i < c.steps.size(); ++i) {
            EXPECT_EQ(read.m_steps[i].frame, c.steps[i].frame) << i;
            EXPECT_EQ(read.m_steps[i].jiffies, c.steps[i].jiffies) << i;
        }
    }
}

TEST(CursorFileReader, MalformedFilesAreRefusedWithTheReason)
{
    const Bitmap plain{24, 4, 4, {}, std::vector<uint32_t>(16, 0x123456), {}};
    const std::string good = still(plain);
    // The offset of the bitmap header in a one-entry file: the 6-byte directory header plus one
    // 16-byte entry. Within that entry, offset 14 holds the picture size and offset 18 holds the
    // picture offset.
    const size_t bitmap_at = 6 + 16;
    const std::string frame = CursorFileWriter::write_cursor(pattern_image(2, 2));
    const std::string two_frames = chunk("LIST", "fram" + chunk("icon", frame) + chunk("icon", frame));
    image_fixtures::PngLayout huge;
    huge.m_width = 1;
    huge.m_height = 1;
    huge.m_rows = {{1, 2, 3, 4}};
    std::string huge_png = image_fixtures::encode_png(huge);
    // Sets the PNG width to 100000 and recomputes the header chunk's CRC. The picture then fails
    // on its size alone, not on a checksum.
    image_fixtures::put_big_endian_32(huge_png, 16, 100000);
    image_fixtures::fix_png_crc(huge_png, 8);
    std::string broken_png = image_fixtures::encode_png(huge);
    // Cutting the last 20 bytes leaves the header readable, but the picture can no longer be
    // decoded.
    broken_png.resize(broken_png.size() - 20);

    // bytes is taken by value, so each case edits its own copy of good.
    auto changed = [](std::string bytes, const std::function<void(std::string&)>& change) {
        change(bytes);
        return bytes;
    };
    struct ErrorCase
    {
        const char* title;
        std::string file;
        const char* reason;
    };
    // The cut cases slice the encoded 4 x 4 24-bit bitmap. 40 + 20 keeps the header and 20 of the
    // 48 pixel bytes (4 rows of 12). 40 + 4 * 12 + 2 keeps every pixel and only 2 bytes of the
    // mask.
    const ErrorCase cases[] = {
        {"empty", "", "directory header cut"},
        {"four bytes", std::string(4, '\0'), "directory header cut"},
        {"reserved field set", changed(good, [](std::string& b) { set16(b, 0, 1); }), "not a cursor or icon"},
        {"unknown type", changed(good, [](std::string& b) { set16(b, 2, 3); }), "not a cursor or icon"},
        {"no pictures", changed(good, [](std::string& b) { set16(b, 4, 0); }), "no pictures"},
        {"directory longer than the file", changed(good, [](std::string& b) { set16(b, 4, 5000); }),
         "directory past the end"},
        {"picture offset past the end", changed(good, [](std::string& b) { set32(b, 18, 1u << 31); }),
         "picture past the end"},
        {"offset and size wrap around", changed(good, [](std::string& b) {
             // A size of 0x20 plus an offset of 0xFFFFFFF0 wraps 32 bits to 0x10, which lies
             // inside the file. The reader still has to refuse the picture.
             set32(b, 14, 0x20);
             set32(b, 18, 0xFFFFFFF0);
         }),
         "picture past the end"},
        {"picture size past the end", changed(good, [](std::string& b) { set32(b, 14, uint32_t(b.size())); }),
         "picture past the end"},
        {"bitmap header cut", directory({{4, 4, 0, 0, encode(plain).substr(0, 20)}}), "bitmap header cut"},
        {"header size too small", changed(good, [=](std::string& b) { set32(b, bitmap_at, 12); }),
         "bitmap header size"},
        {"header size past the picture", changed(good, [=](std::string& b) { set32(b, bitmap_at, 100000); }),
         "bitmap header size"},
        {"width 0", changed(good, [=](std::string& b) { set32(b, bitmap_at + 4, 0); }), "size out of range"},
        {"width 257", changed(good, [=](std::string& b) { set32(b, bitmap_at + 4, 257); }), "size out of range"},
        {"negative height", changed(good, [=](std::string& b) { set32(b, bitmap_at + 8, uint32_t(-8)); }),
         "size out of range"},
        {"height 1 (half of it is 0)", changed(good, [=](std::string& b) { set32(b, bitmap_at + 8, 1); }),
         "size out of range"},
        {"huge width", changed(good, [=](std::string& b) { set32(b, bitmap_at + 4, 0x7FFFFFFF); }),
         "size out of range"},
        {"two planes", changed(good, [=](std::string& b) { set16(b, bitmap_at + 12, 2); }), "unsupported bitmap"},
        {"16 bits", changed(good, [=](std::string& b) { set16(b, bitmap_at + 14, 16); }), "unsupported bitmap"},
        {"compressed", changed(good, [=](std::string& b) { set32(b, bitmap_at + 16, 1); }), "unsupported bitmap"},
        {"palette larger than the depth", still(Bitmap{4, 1, 1, {0}, {0}, {}, true, 17}), "palette too large"},
        {"palette past the end", still(Bitmap{24, 1, 1, {}, {0}, {}, true, 1000}), "palette past the end"},
        {"pixels cut", directory({{4, 4, 0, 0, encode(plain).substr(0, 40 + 20)}}), "pixels past the end"},
        {"mask cut", directory({{4, 4, 0, 0, encode(plain).substr(0, 40 + 4 * 12 + 2)}}),
         "transparency mask past the end"},
        {"PNG header cut", directory({{1, 1, 0, 0, huge_png.substr(0, 20)}}), "PNG header cut"},
        {"PNG too large", directory({{1, 1, 0, 0, huge_png}}), "size out of range"},
        {"PNG data cut", directory({{1, 1, 0, 0, broken_png}}), "PNG picture not decoded"},
        {"too large a file", std::string(CursorFileReader::max_file_size + 1, '\0'), "file too large"},
        {"RIFF of another form", riff(chunk("anih", animation_header(2, 2, 1)), "WAVE"), "not an animated cursor"},
        {"no header", riff(two_frames), "no animation header"},
        {"header cut", riff(chunk("anih", animation_header(2, 2, 1).substr(0, 20)) + two_frames),
         "animation header cut"},
        {"two headers", riff(chunk("anih", animation_header(2, 2, 1)) + chunk("anih", animation_header(2, 2, 1))
                             + two_frames),
         "two animation headers"},
        {"frames are raw bitmaps", riff(chunk("anih", animation_header(2, 2, 1, 0)) + two_frames),
         "frames are not cursor pictures"},
        {"no frames", riff(chunk("anih", animation_header(0, 2, 1)) + two_frames), "frame count out of range"},
        {"too many frames named", riff(chunk("anih", animation_header(65, 2, 1)) + two_frames),
         "frame count out of range"},
        {"no steps", riff(chunk("anih", animation_header(2, 0, 1)) + two_frames), "step count out of range"},
        {"too many steps", riff(chunk("anih", animation_header(2, 1025, 1)) + two_frames), "step count out of range"},
        {"fewer frames than named", riff(chunk("anih", animation_header(3, 2, 1)) + two_frames),
         "fewer frames than the header names"},
        {"more steps than frames without a sequence", riff(chunk("anih", animation_header(2, 3, 1)) + two_frames),
         "more steps than frames"},
        {"sequence names a missing frame",
         riff(chunk("anih", animation_header(2, 2, 1)) + chunk("seq ", table({0, 2})) + two_frames),
         "sequence names a missing frame"},
        {"sequence cut", riff(chunk("anih", animation_header(2, 3, 1)) + chunk("seq ", table({0, 1})) + two_frames),
         "sequence cut"},
        {"rates cut", riff(chunk("anih", animation_header(2, 2, 1)) + chunk("rate", table({1})) + two_frames),
         "rates cut"},
        {"chunk past the end", changed(riff(chunk("anih", animation_header(2, 2, 1)) + two_frames),
                                       [](std::string& b) { set32(b, 16, 0x7FFFFFF0); }),
         "chunk past the end"},
        {"frame past the end of its list", riff(chunk("anih", animation_header(1, 1, 1))
                                                + chunk("LIST", "fram" + chunk("icon", frame).substr(0, 30))),
         "frame past the end"},
        {"a broken frame", riff(chunk("anih", animation_header(1, 1, 1))
                                + chunk("LIST", "fram" + chunk("icon", "garbage!"))),
         "not a cursor or icon"},
    };
    // The reason only has to appear somewhere in the formatted message. A read that returns
    // instead of throwing counts as a failure.
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.title);
        try {
            CursorFileReader::read(c.file);
            ADD_FAILURE() << "read";
        } catch (const kq::Exception& e) {
            EXPECT_NE(e.message().format().find(c.reason), std::string::npos) << e.message().format();
        }
    }
}

TEST(CursorFileReader, AnimationsCapTheirFrames)
{
    const std::string frame = CursorFileWriter::write_cursor(pattern_image(1, 1));
    std::string frames = "fram";
    // The list holds max_frames + 1 icons while the header names only one frame. The refusal
    // therefore comes from counting the list itself.
    for (size_t i = 0; i < CursorFileReader::max_frames + 1; ++i) {
        frames += chunk("icon", frame);
    }
    try {
        CursorFileReader::read(riff(chunk("anih", animation_header(1, 1, 1)) + chunk("LIST", frames)));
        ADD_FAILURE() << "read";
    } catch (const kq::Exception& e) {
        EXPECT_NE(e.message().format().find("too many frames"), std::string::npos);
    }
    // One under the cap reads, and extra frames beyond the header's count are dropped.
    frames.resize(frames.size() - chunk("icon", frame).size());
    // With max_frames icons and a header naming 3 frames, exactly 3 frames are kept.
    const CursorAnimation read =
        CursorFileReader::read(riff(chunk("anih", animation_header(3, 1, 1)) + chunk("LIST", frames)));
    EXPECT_EQ(read.m_frames.size(), 3u);

    // The step count comes from the header and the sequence: 3 steps over 2 frames.
    EXPECT_EQ(CursorFileReader::read(two_frame_animation()).m_steps.size(), 3u);
}
