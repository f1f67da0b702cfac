#include <gtest/gtest.h>

#include "kq/render_system/TrueTypeFont.h"
#include "kq/user_interface/TextOrigin.h"

using kq::render_system::TrueTypeFont;
using kq::user_interface::text_origin;

namespace {

// Every glyph advances 10; the space 5; a line is 20 high.
TrueTypeFont font_of_tens()
{
    TrueTypeFont font;
    for (const char16_t c : u"abcdefgh") {
        font.m_glyphs[uint16_t(c)].m_original_width = 10.0f;
    }
    font.m_height = 20.0f;
    font.m_space_width = 5.0f;
    return font;
}

} // namespace

TEST(TextOrigin, AlignmentFlags)
{
    const TrueTypeFont font = font_of_tens();
    const std::wstring text = L"abcdefgh"; // 80 wide
    struct Case
    {
        uint32_t flags;
        float x;
        float y;
    };
    const Case cases[] = {
        {0x00, 0, 0},      // nothing set: the glyphs stand above the box
        {0x09, 0, 20},     // left, top
        {0x12, 60, 35},    // centred both ways
        {0x02, 60, 0},     {0x04, 120, 0},  {0x06, 120, 0}, // right wins over centre
        {0x01, 0, 0},      {0x10, 0, 35},   {0x20, 0, 50},
        {0x18, 0, 35},     {0x38, 0, 50},   {0x28, 0, 50}, // the last vertical flag wins
        {0x24, 120, 50},
    };
    for (const Case& c : cases) {
        const auto origin = text_origin(c.flags, text, font, 0, 200, 50);
        EXPECT_EQ(origin.x, c.x) << std::hex << c.flags;
        EXPECT_EQ(origin.y, c.y) << std::hex << c.flags;
    }
}

TEST(TextOrigin, PrefixMovesThePen)
{
    const TrueTypeFont font = font_of_tens();
    const std::wstring text = L"ab cd"; // 45 wide
    struct Case
    {
        int32_t prefix;
        float x;
    };
    const Case cases[] = {{0, 0}, {1, 10}, {3, 25}, {5, 45}, {99, 45}, {-1, 45}, {-7, 45}};
    for (const Case& c : cases) {
        EXPECT_EQ(text_origin(0x09, text, font, c.prefix, 200, 50).x, c.x) << c.prefix;
    }
    // Right-aligned: the caret after the second character.
    EXPECT_EQ(text_origin(0x04, text, font, 2, 200, 50).x, 200 - 45 + 20);
    // Units, not characters: a character above U+FFFF is two of them.
    EXPECT_EQ(text_origin(0x01, L"\U0001F600a", font, 2, 200, 50).x, 20);
}
