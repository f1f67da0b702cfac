/*
 * Finds where the pen starts for one line of text aligned in a box, then optionally moves it right
 * by the width of a UTF-16 prefix. That prefix is summed the same way as the font's text width:
 * spaces count as the space width and other units as their glyph's original width.
 */
#include "kq/user_interface/TextOrigin.h"

#include "kq/render_system/TrueTypeFont.h"
#include "kq/system_tools/Utf16.h"

namespace kq::user_interface {

namespace {

// The first `count` UTF-16 units, measured as TrueTypeFont::text_width measures.
float prefix_width(const render_system::TrueTypeFont& font, const std::wstring& text, int32_t count)
{
    float width = 0.0f;
    int32_t taken = 0;
    system_tools::for_each_utf16_unit(text, [&](uint16_t unit) {
        // Units past the count are still visited but add nothing.
        if (taken < count) {
            width += unit == 32 ? font.m_space_width : font.glyph(unit).m_original_width;
            ++taken;
        }
    });
    return width;
}

} // namespace

mathematics::Vector2<float> text_origin(uint32_t flags, const std::wstring& text, const render_system::TrueTypeFont& font,
                                        int32_t prefix_length, float width, float height)
{
    float x = 0.0f;
    float y = 0.0f;
    const float text_width = font.text_width(text);
    // The right check comes after the centre check and so overrides it; with only ta_left, x stays
    // 0. Width 100 and text width 40, centred, give 30.
    if ((flags & ta_horizontal_centre) != 0) {
        x = (width - text_width) * 0.5f;
    }
    if ((flags & ta_right) != 0) {
        x = width - text_width;
    }
    if ((flags & ta_top) != 0) {
        y = font.m_height;
    }
    if ((flags & ta_vertical_centre) != 0) {
        // Height 30 and font height 12 give (30 + 12) / 2 = 21 on the baseline.
        y = (height + font.m_height) * 0.5f;
    }
    if ((flags & ta_bottom) != 0) {
        y = height;
    }
    if (prefix_length < 0) {
        x += text_width;
    } else if (prefix_length > 0) {
        x += prefix_width(font, text, prefix_length);
    }
    return mathematics::Vector2<float>(x, y);
}

} // namespace kq::user_interface
