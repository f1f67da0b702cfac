#include <gtest/gtest.h>

#include <vector>

#include "kq/render_system/GlyphLayout.h"

using kq::render_system::GlyphBox;
using kq::render_system::GlyphLayout;
using kq::render_system::GlyphSurface;

namespace {

// `count` boxes of one size; a box of height 20 has cells 3 + width wide.
std::vector<GlyphBox> boxes(size_t count, float width, float height = 20.0f)
{
    GlyphBox box;
    box.advance = width + 0.25f;
    box.width = width;
    box.height = height;
    return std::vector<GlyphBox>(count, box);
}

// The texture pixel at (x, y) counted from the top: the composed image is
// stored bottom up for the PNG writer.
uint32_t texel(const kq::image::Image& image, int32_t x, int32_t y)
{
    const uint8_t* p = image.pixels().data() + (size_t(image.height() - 1 - y) * size_t(image.width()) + size_t(x)) * 4;
    return uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[2]);
}

GlyphSurface full_surface(int32_t width, int32_t height)
{
    GlyphSurface surface(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            surface.set(x, y, 255);
        }
    }
    return surface;
}

} // namespace

// Boxes of 5 x 20 make blocks of 10 x 22: a texture W wide holds (W - 1) / 10
// of them in a row and (H - 1) / 22 rows.
TEST(GlyphLayout, TextureSizeSearch)
{
    struct Case
    {
        const char* what;
        std::vector<GlyphBox> boxes;
        int32_t width;
        int32_t height;
    };
    std::vector<GlyphBox> two_rows = boxes(1, 17);
    two_rows.push_back(boxes(1, 37)[0]);
    const Case cases[] = {
        {"an empty list fits the smallest texture", {}, 64, 64},
        {"a few boxes", boxes(12, 5), 64, 64},
        {"wider beats taller at equal area", boxes(20, 5), 128, 64},
        // 1024 x 64 holds 204; 256 x 128 (area 32768) is still tried and holds 125.
        {"a strictly smaller area is tried", boxes(110, 5), 256, 128},
        // 512 x 128 would hold 255 but its area equals 1024 x 64's: never tried.
        {"an equal area is not tried", boxes(150, 5), 1024, 64},
        // x + cell = 1 + 62 = 63 passes the row rule; the block's last column would be 64.
        {"a block may not end on the edge", boxes(1, 59), 128, 64},
        // Cells 20 and 40: the second's block would end at column 64; it starts the next row.
        {"a block that would pass the edge starts a new row", two_rows, 64, 64},
        {"a box wider than the texture is refused", boxes(1, 100), 128, 64},
        {"a box wider than every texture fits nowhere", boxes(1, 1100), 0, 0},
        {"too many boxes fit nowhere", boxes(5000, 5), 0, 0},
    };
    for (const Case& c : cases) {
        const GlyphLayout layout = GlyphLayout::choose(c.boxes);
        EXPECT_EQ(layout.width(), c.width) << c.what;
        EXPECT_EQ(layout.height(), c.height) << c.what;
        EXPECT_EQ(layout.empty(), c.width == 0) << c.what;
        EXPECT_EQ(layout.placements().size(), c.width == 0 ? 0u : c.boxes.size()) << c.what;
    }
}

TEST(GlyphLayout, RowsAndPlacementRecords)
{
    std::vector<GlyphBox> list = boxes(7, 5);
    list[6].height = 10.5f;
    list[6].advance = 3.75f;
    GlyphLayout layout;
    ASSERT_TRUE(GlyphLayout::attempt(list, 64, 128, layout));
    const auto& placements = layout.placements();

    // Six blocks of 10 in the first row from x = 1, the seventh starts the next row.
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(placements[i].x, int32_t(1 + 10 * i));
        EXPECT_EQ(placements[i].y, 1);
        EXPECT_EQ(placements[i].columns, 10);
        EXPECT_EQ(placements[i].rows, 22);
    }
    EXPECT_EQ(placements[6].x, 1);
    EXPECT_EQ(placements[6].y, 1 + 12); // the new row moves by this box's height + 2
    EXPECT_EQ(placements[6].rows, 12);  // rows 0 ... 11.5

    const float w = 64.0f;
    const float h = 128.0f;
    const auto& second = placements[1].glyph;
    EXPECT_EQ(second.m_texture_top_left.x, 11.0f / w + 0.5f / w);
    EXPECT_EQ(second.m_texture_top_left.y, 1.0f / h + 0.5f / h);
    EXPECT_EQ(second.m_texture_bottom_right.x, 19.0f / w + 0.5f / w);
    EXPECT_EQ(second.m_texture_bottom_right.y, 21.0f / h + 0.5f / h);
    EXPECT_EQ(second.m_size_on_texture.width, 8.0f);
    EXPECT_EQ(second.m_size_on_texture.height, 20.0f);
    EXPECT_EQ(second.m_original_width, 5.25f);

    // Fractional heights: cell width ceil(0.15 x 10.5) + 5, cell height ceil(10.5).
    const auto& last = placements[6].glyph;
    EXPECT_EQ(last.m_size_on_texture.width, 7.0f);
    EXPECT_EQ(last.m_size_on_texture.height, 11.0f);
    EXPECT_EQ(last.m_texture_bottom_right.y, (13.0f + 10.5f) / h + 0.5f / h);
    EXPECT_EQ(last.m_original_width, 3.75f);
}

TEST(GlyphLayout, EmptyBoxesTakeTwoByTwoBlocks)
{
    GlyphLayout layout;
    ASSERT_TRUE(GlyphLayout::attempt(std::vector<GlyphBox>(3), 64, 64, layout));
    EXPECT_EQ(layout.placements()[2].x, 5);
    EXPECT_EQ(layout.placements()[2].columns, 2);
    EXPECT_EQ(layout.placements()[2].rows, 2);
    EXPECT_EQ(layout.placements()[2].glyph.m_size_on_texture.width, 0.0f);
}

// Blocks are white with the surface's coverage as alpha, read from the
// surface at the box's corner; the top row and left column stay transparent.
TEST(GlyphLayout, TextureCopiesCoverageIntoBlocks)
{
    std::vector<GlyphBox> list = boxes(2, 5);
    list[1].x = 2;
    list[1].y = 1;
    const GlyphLayout layout = GlyphLayout::choose(list);
    ASSERT_EQ(layout.width(), 64);
    ASSERT_EQ(layout.height(), 64);

    std::vector<GlyphSurface> surfaces = {full_surface(10, 22), GlyphSurface(13, 24)};
    surfaces[1].set(2 + 4, 1 + 3, 200); // block pixel (4, 3) of the second glyph
    const kq::image::Image image = layout.texture(surfaces);
    ASSERT_EQ(image.width(), 64);
    ASSERT_EQ(image.height(), 64);

    for (int32_t i = 0; i < 64; ++i) {
        EXPECT_EQ(texel(image, i, 0), 0u);
        EXPECT_EQ(texel(image, 0, i), 0u);
    }
    EXPECT_EQ(texel(image, 1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(texel(image, 10, 22), 0xFFFFFFFFu);
    EXPECT_EQ(texel(image, 10, 23), 0u);
    EXPECT_EQ(texel(image, 11, 1), 0x00FFFFFFu); // inside the second block, no coverage
    EXPECT_EQ(texel(image, 11 + 4, 1 + 3), 0xC8FFFFFFu);
    EXPECT_EQ(texel(image, 21, 1), 0u); // past the second block
}

TEST(GlyphLayout, EmptyListGivesATransparentTexture)
{
    const GlyphLayout layout = GlyphLayout::choose({});
    const kq::image::Image image = layout.texture({});
    EXPECT_EQ(image.width(), 64);
    EXPECT_EQ(image.height(), 64);
    for (const uint8_t byte : image.pixels()) {
        ASSERT_EQ(byte, 0);
    }
}
