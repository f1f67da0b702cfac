#include <gtest/gtest.h>

#include <cmath>

#include <boost/filesystem.hpp>

#include "kq/Exception.h"
#include "kq/base_game_pc/FontFileTable.h"
#include "kq/base_game_pc/FreeTypeFontRasterizer.h"

using kq::base_game::BaseRasterizerFace;
using kq::base_game::RenderedGlyph;
using kq::base_game_pc::FreeTypeFontRasterizer;

namespace {

// The leftmost covered column of a surface row, or -1.
int32_t first_ink(const RenderedGlyph& glyph, int32_t row)
{
    for (int32_t x = 0; x < glyph.surface.width(); ++x) {
        if (glyph.surface.at(x, row) > 0) {
            return x;
        }
    }
    return -1;
}

// The first and last rows with coverage.
std::pair<int32_t, int32_t> ink_rows(const RenderedGlyph& glyph)
{
    int32_t first = -1;
    int32_t last = -1;
    for (int32_t y = 0; y < glyph.surface.height(); ++y) {
        if (first_ink(glyph, y) >= 0) {
            first = first < 0 ? y : first;
            last = y;
        }
    }
    return {first, last};
}

} // namespace

TEST(FontFileTable, GameFacesMapToDejaVuFiles)
{
    struct Case
    {
        const char* face;
        bool bold;
        const char* file;
    };
    const Case cases[] = {
        {"arial", false, "DejaVuSans.ttf"},          {"Arial", true, "DejaVuSans-Bold.ttf"},
        {"courier", false, "DejaVuSansMono.ttf"},    {"courier", true, "DejaVuSansMono-Bold.ttf"},
        {"book antiqua", false, "DejaVuSerif.ttf"},  {"Book Antiqua", true, "DejaVuSerif-Bold.ttf"},
        {"impact", false, "DejaVuSans-Bold.ttf"},    {"impact", true, "DejaVuSans-Bold.ttf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kq::base_game_pc::table_font_file(c.face, c.bold),
                  std::string("/usr/share/fonts/truetype/dejavu/") + c.file)
            << c.face;
    }
    EXPECT_EQ(kq::base_game_pc::table_font_file("times", false), "");

    const auto italic = kq::base_game_pc::resolve_font_file("arial", false, true);
    EXPECT_EQ(italic.path, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    EXPECT_TRUE(italic.synthetic_italic);

    // Other names go to fontconfig, which always offers some face.
    const auto other = kq::base_game_pc::resolve_font_file("no such face here", false, false);
    EXPECT_TRUE(boost::filesystem::is_regular_file(other.path)) << other.path;
}

// DejaVu Sans: 2048 units per em, win ascent 1901 and descent 483, no line
// gap, space 651 units (713 in bold); at 32 pixels a unit is 1/64 pixel.
TEST(FreeTypeFontRasterizer, LineMetricsAndSpaceFromTheFace)
{
    FreeTypeFontRasterizer rasterizer;
    struct Case
    {
        const char* face;
        uint32_t style;
        float space;
    };
    const Case cases[] = {
        {"arial", 1, 651.0f / 64},  {"arial", 0, 651.0f / 64}, {"arial", 3, 651.0f / 64}, // only 2 and 6 are bold
        {"arial", 2, 713.0f / 64},  {"arial", 6, 713.0f / 64}, {"courier", 2, 1233.0f / 64},
    };
    for (const Case& c : cases) {
        const auto face = rasterizer.open(c.face, 32, c.style);
        const auto metrics = face->metrics();
        EXPECT_EQ(metrics.ascent, 1901.0f / 64) << c.face << " " << c.style;
        EXPECT_EQ(metrics.descent, 483.0f / 64) << c.face << " " << c.style;
        EXPECT_EQ(metrics.line_spacing, 2384.0f / 64) << c.face << " " << c.style;
        EXPECT_EQ(metrics.height, metrics.line_spacing) << c.face << " " << c.style;
        EXPECT_EQ(metrics.space_width, c.space) << c.face << " " << c.style;
    }
}

TEST(FreeTypeFontRasterizer, GlyphBoxAndCoverage)
{
    FreeTypeFontRasterizer rasterizer;
    const auto face = rasterizer.open("arial", 32, 1);
    const RenderedGlyph l = face->render(u'l');
    EXPECT_EQ(l.box.advance, 569.0f / 64); // unhinted
    EXPECT_EQ(l.box.width, std::round(l.box.width));
    EXPECT_NEAR(l.box.width, 569.0f / 64, 1.0f);
    EXPECT_EQ(l.box.height, 38.0f); // the line height, 37.25, in whole pixels
    EXPECT_EQ(l.box.x, 0.0f);
    EXPECT_EQ(l.box.y, 0.0f);
    EXPECT_EQ(l.surface.width(), 6 + int32_t(l.box.width) + 2); // ceil(0.15 x 38) + width + margins
    EXPECT_EQ(l.surface.height(), 40);

    // The stem stands one pixel below the cell's top at most ascent deep,
    // fully covered in its middle; the margin row and column are empty.
    const auto rows = ink_rows(l);
    EXPECT_GE(rows.first, 1);
    EXPECT_EQ(rows.second, 1 + 30 - 1); // the baseline lies round(29.70) below the cell's top
    int32_t full = 0;
    int32_t strong = 0;
    for (int32_t x = 0; x < l.surface.width(); ++x) {
        EXPECT_EQ(l.surface.at(x, 0), 0);
        full += l.surface.at(x, 20) == 255 ? 1 : 0;
        strong += l.surface.at(x, 20) > 128 ? 1 : 0;
    }
    for (int32_t y = 0; y < l.surface.height(); ++y) {
        EXPECT_EQ(l.surface.at(0, y), 0);
    }
    EXPECT_GE(full, 1);
    EXPECT_GE(strong, 3);

    // Space: an advance and nothing drawn.
    const RenderedGlyph space = face->render(u' ');
    EXPECT_EQ(space.box.advance, 651.0f / 64);
    EXPECT_EQ(ink_rows(space).first, -1);
}

TEST(FreeTypeFontRasterizer, ItalicSlantsTheSameAdvances)
{
    FreeTypeFontRasterizer rasterizer;
    const RenderedGlyph upright = rasterizer.open("arial", 32, 1)->render(u'l');
    const RenderedGlyph slanted = rasterizer.open("arial", 32, 4)->render(u'l');
    EXPECT_EQ(slanted.box.advance, upright.box.advance);
    const auto up_rows = ink_rows(upright);
    const auto slant_rows = ink_rows(slanted);
    EXPECT_EQ(first_ink(upright, up_rows.first + 1), first_ink(upright, up_rows.second - 1));
    EXPECT_GT(first_ink(slanted, slant_rows.first + 1), first_ink(slanted, slant_rows.second - 1) + 3);
}

TEST(FreeTypeFontRasterizer, RefusesSizesBelowOnePixel)
{
    FreeTypeFontRasterizer rasterizer;
    EXPECT_THROW(rasterizer.open("arial", 0, 1), kq::Exception);
    EXPECT_THROW(rasterizer.open("arial", -4, 1), kq::Exception);
}
