#pragma once

#include <cstdint>
#include <string>

#include "kq/mathematics/Vector2.h"

namespace kq::render_system {
class TrueTypeFont;
}

namespace kq::user_interface {

// Alignment of a line of text inside a box (flags combine).
enum TextAlignment : uint32_t
{
    ta_left = 0x01,
    ta_horizontal_centre = 0x02,
    ta_right = 0x04,
    ta_top = 0x08,
    ta_vertical_centre = 0x10,
    ta_bottom = 0x20,
};

// Where the pen starts for a line of text aligned in a box of width x height:
// x from the horizontal flags (right wins over centre), y the line the cells
// stand on (of top, vertical centre and bottom the last set wins). The width
// of the first prefix_length UTF-16 units is added to x (all of them when
// negative), so an edit box finds its caret the same way.
mathematics::Vector2<float> text_origin(uint32_t flags, const std::wstring& text, const render_system::TrueTypeFont& font,
                                        int32_t prefix_length, float width, float height);

} // namespace kq::user_interface
