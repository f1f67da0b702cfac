/*
 * Helpers that let tests compare rendered frames with expected pixels, keep failing pictures as
 * PNG files, and build expected pictures from textures and layout layers. Pictures hold 0xAARRGGBB
 * values with the top row first, and save_png and texture_picture convert between that form and
 * the engine's RGBA byte images. expect_same_picture ties the parts together: first_difference
 * finds the first differing pixel, and only on a difference are both pictures written to the test
 * output folder before the test fails. paint_layer draws a layer's texture into a picture by
 * nearest-texel scaling.
 */
#include "support/Picture.h"

#include <cstdio>
#include <fstream>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include "kq/Exception.h"
#include "kq/base_game/LevelDescItem.h"
#include "kq/image/Image.h"
#include "kq/image/ImageType.h"
#include "kq/image/PngFile.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/resource_manager/ResourceID.h"
#include "support/BuildFolders.h"

namespace kq::test_support {

std::string first_difference(const Picture& a, const Picture& b)
{
    // Sizes are compared first so the pixel loops never index past the end of a smaller picture.
    if (a.m_width != b.m_width || a.m_height != b.m_height) {
        return "sizes differ: " + std::to_string(a.m_width) + "x" + std::to_string(a.m_height) + " vs "
               + std::to_string(b.m_width) + "x" + std::to_string(b.m_height);
    }
    // The scan goes row by row, so the pixel it reports is the topmost difference, and the
    // leftmost within that row.
    for (uint32_t y = 0; y < a.m_height; ++y) {
        for (uint32_t x = 0; x < a.m_width; ++x) {
            if (a.at(x, y) != b.at(x, y)) {
                // The longest text fits: two ten-digit coordinates and two eight-digit hex values
                // with the fixed words come to 46 characters.
                char text[96];
                std::snprintf(text, sizeof text, "(%u, %u): %08x vs %08x", x, y, a.at(x, y), b.at(x, y));
                return text;
            }
        }
    }
    // An empty text means equal; expect_same_picture returns early on it.
    return "";
}

void save_png(const Picture& picture, const std::string& path)
{
    // The engine's writer puts the image's last row first.
    image::Image image(int32_t(picture.m_width), int32_t(picture.m_height), 4);
    for (uint32_t y = 0; y < picture.m_height; ++y) {
        // Picture row y lands in image row height - 1 - y. For example, with a height of 4 the top
        // row y = 0 is stored in image row 3.
        uint8_t* row = image.pixel_data() + size_t(picture.m_height - 1 - y) * picture.m_width * 4;
        for (uint32_t x = 0; x < picture.m_width; ++x) {
            const uint32_t argb = picture.at(x, y);
            // 0xAARRGGBB is unpacked into R, G, B, A bytes in that order, so 0x80FF0000 becomes
            // FF, 00, 00, 80.
            row[4 * x] = uint8_t(argb >> 16);
            row[4 * x + 1] = uint8_t(argb >> 8);
            row[4 * x + 2] = uint8_t(argb);
            row[4 * x + 3] = uint8_t(argb >> 24);
        }
    }
    // Truncating replaces any file an earlier run of the same test left behind.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        KQ_THROW_UNREACHABLE("Cannot write " + path);
    }
    image::write_png(out, image);
}

std::string test_output_folder()
{
    const std::string folder = BuildFolders::test_output();
    boost::filesystem::create_directories(folder);
    return folder;
}

void expect_same_picture(const Picture& actual, const Picture& expected, const std::string& name)
{
    const std::string difference = first_difference(actual, expected);
    if (difference.empty()) {
        return;
    }
    std::string stem = name;
    // Outside a running test current_test_info gives null, and the file stem stays just the given
    // name.
    if (const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info()) {
        stem = std::string(test->test_suite_name()) + "." + test->name() + "." + name;
    }
    const std::string base = test_output_folder() + "/" + stem;
    save_png(actual, base + ".actual.png");
    save_png(expected, base + ".expected.png");
    ADD_FAILURE() << name << " differs at " << difference << "; see " << base << ".actual.png and "
                  << base << ".expected.png";
}

Picture crop(const Picture& picture, uint32_t x, uint32_t y, uint32_t width, uint32_t height)
{
    // Pixels are pushed row by row, so the part keeps the top-row-first order that at() expects.
    Picture part{width, height, {}};
    for (uint32_t row = 0; row < height; ++row) {
        for (uint32_t column = 0; column < width; ++column) {
            part.m_pixels.push_back(picture.at(x + column, y + row));
        }
    }
    return part;
}

Picture texture_picture(const std::string& name)
{
    // With no current manager, or no such resource, the stream is null and the image stays empty,
    // so an empty picture comes back.
    const auto manager = resource_manager::ResourceContextManager::current();
    const auto stream =
        manager ? manager->stream_manager()->open_input(resource_manager::ResourceID("rt_texture", name, 0)) : nullptr;
    image::Image texels;
    if (stream) {
        image::Image::load(*stream, image::it_png, texels, name);
    }
    Picture picture{uint32_t(texels.width()), uint32_t(texels.height()), {}};
    // Each group of four RGBA bytes is repacked as 0xAARRGGBB; the bound i + 3 < size stops at the
    // last whole texel.
    for (size_t i = 0; i + 3 < texels.pixels().size(); i += 4) {
        const uint8_t* p = &texels.pixels()[i];
        picture.m_pixels.push_back(uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
    }
    return picture;
}

void paint_layer(Picture& picture, const base_game::LevelDescItem& item, int32_t dx, int32_t dy)
{
    const auto stream = resource_manager::ResourceContextManager::current()->stream_manager()->open_input(
        item.m_texture_resource);
    // ASSERT_TRUE returns from this void function on failure, so nothing is painted for a missing
    // texture.
    ASSERT_TRUE(stream) << item.m_texture_resource.m_name;
    image::Image texture(1, 1);
    image::Image::load(*stream, image::image_type(item.m_texture_resource.m_name), texture,
                       item.m_texture_resource.m_name);
    const int32_t width = item.m_bounds.max.x - item.m_bounds.min.x;
    const int32_t height = item.m_bounds.max.y - item.m_bounds.min.y;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // This is nearest-texel scaling. A 64-pixel-wide layer over a 32-texel texture reads u
            // = 10 * 32 / 64 = 5 for x = 10, while a texture of the layer's own size maps 1:1.
            const int32_t u = x * texture.width() / width;
            const int32_t v = y * texture.height() / height;
            const uint8_t* texel = texture.pixels().data() + (size_t(v) * size_t(texture.width()) + size_t(u)) * 4;
            // A failing ASSERT returns at once, and the pixels painted before it stay in the
            // picture.
            ASSERT_EQ(texel[3], 255) << item.m_name;
            // The target index comes from the layer's bounds moved by (dx, dy), and the moved
            // rectangle has to lie inside the picture.
            const size_t at =
                size_t(item.m_bounds.min.y + dy + y) * picture.m_width + size_t(item.m_bounds.min.x + dx + x);
            // Alpha is written as FF because only opaque texels get past the check above.
            picture.m_pixels[at] = 0xFF000000u | (uint32_t(texel[0]) << 16) | (uint32_t(texel[1]) << 8) | texel[2];
        }
    }
}

} // namespace kq::test_support
