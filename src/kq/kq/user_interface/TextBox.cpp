/*
 * Turns a wide string into lines and caches them until the font, text or wrap width changes. Every
 * line query calls layout() first. layout_lines is static and measures only through the callback
 * it is given; layout passes one that measures substrings of the member text with the font.
 * position_at_point turns a point into a line and column using the line pitch and prefix widths.
 */
#include "kq/user_interface/TextBox.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "kq/render_system/TrueTypeFont.h"

namespace kq::user_interface {

namespace {

constexpr wchar_t line_break = L'\n';
constexpr wchar_t space = L' ';

// Conversion to int by truncation; out-of-range and non-finite values stop
// at the ends of the range instead of being undefined.
int64_t truncate(float v)
{
    if (std::isnan(v)) {
        return 0;
    }
    // The result stays within int32 although it is returned as int64: 1e20f gives 2147483647.
    const double limit = double(std::numeric_limits<int32_t>::max());
    return int64_t(std::fmax(-limit, std::fmin(limit, std::trunc(double(v)))));
}

} // namespace

std::vector<TextBox::Line> TextBox::layout_lines(const std::wstring& text, float wrap_width, const Measure& measure)
{
    std::vector<Line> lines;
    const uint32_t length = uint32_t(text.size());
    if (length == 0) {
        return lines;
    }
    // Written as a negation so that a NaN width also means no wrapping.
    if (!(wrap_width > 0)) {
        lines.push_back({0, length, false});
        return lines;
    }
    uint32_t start = 0;
    std::optional<uint32_t> last_space;
    for (uint32_t i = 0; i < length; ++i) {
        if (text[i] == line_break) {
            lines.push_back({start, i - start, true});
            last_space.reset();
            start = i + 1;
            continue;
        }
        if (text[i] == space) {
            last_space = i;
        }
        // Measures the line so far, including character i, and keeps extending it while it stays
        // narrower than the width. With 10 px characters and width 50, "ab cdef" reaches 50 at i =
        // 4, so "ab " (start 0, length 3) closes after the space at 2 and the next line starts at
        // 3.
        if (measure(start, i - start + 1) < wrap_width) {
            continue;
        }
        // With no space, the line closes before i and i opens the next line. When i is the line's
        // only character it stays, so every line keeps at least one character.
        if (!last_space) {
            if (i == start) {
                continue;
            }
            lines.push_back({start, i - start, false});
            start = i;
        } else if (*last_space != i) {
            lines.push_back({start, *last_space - start + 1, false});
            start = *last_space + 1;
        } else {
            if (i == start) {
                continue;
            }
            lines.push_back({start, i - start, false});
            start = i;
        }
        // Spaces before the new start can no longer split the new line.
        last_space.reset();
    }
    // Text that ends in a line break adds no empty last line; the break shows only as
    // ends_with_break on the line before it.
    if (start < length) {
        lines.push_back({start, length - start, false});
    }
    return lines;
}

void TextBox::set_font(std::shared_ptr<const render_system::TrueTypeFont> font)
{
    m_font = std::move(font);
    m_layout_valid = false;
}

void TextBox::set_text(const std::wstring& text)
{
    m_text = text;
    m_layout_valid = false;
}

void TextBox::set_wrap_width(float width)
{
    m_wrap_width = width;
    m_layout_valid = false;
}

void TextBox::layout()
{
    if (m_layout_valid) {
        return;
    }
    const std::wstring& text = m_text;
    m_lines = layout_lines(text, m_font ? m_wrap_width : 0.0f, [this, &text](uint32_t start, uint32_t count) {
        return text_width(text.substr(start, count));
    });
    // Without a font the result is not marked valid, so every query lays the text out again until
    // a font is set.
    m_layout_valid = m_font != nullptr;
}

const std::vector<TextBox::Line>& TextBox::lines()
{
    layout();
    return m_lines;
}

uint32_t TextBox::line_count()
{
    return uint32_t(lines().size());
}

std::wstring TextBox::line_text(uint32_t line)
{
    if (line >= line_count()) {
        return std::wstring();
    }
    return m_text.substr(m_lines[line].start, m_lines[line].length);
}

uint32_t TextBox::line_length(uint32_t line)
{
    return line < line_count() ? m_lines[line].length : 0;
}

bool TextBox::line_ends_with_break(uint32_t line)
{
    return line < line_count() && m_lines[line].ends_with_break;
}

float TextBox::text_width(const std::wstring& text) const
{
    return m_font ? m_font->text_width(text) : 0.0f;
}

float TextBox::prefix_width(uint32_t line, uint32_t count)
{
    return text_width(line_text(line).substr(0, count));
}

TextBox::Place TextBox::position_at_point(float a, float b, float x, float y)
{
    if (!(a > 0) || !m_font) {
        return Place();
    }
    // The line pitch rounded to whole pixels: a = 14 and b = 2 give 16, and y = 40 then falls in
    // row truncate(40.5) / 16 = 2.
    int64_t divisor = truncate(a + b + 0.5f);
    if (divisor == 0) {
        divisor = 1;
    }
    const int64_t row = std::max<int64_t>(0, truncate(y + 0.5f) / divisor);
    const uint32_t count = line_count();
    if (count == 0) {
        return Place();
    }
    // A row past the last line lands on the empty place after a trailing break, otherwise on the
    // last line.
    uint32_t line = uint32_t(std::min<int64_t>(row, int64_t(count)));
    if (line >= count) {
        if (line_ends_with_break(count - 1)) {
            return Place{0, count};
        }
        line = count - 1;
    }
    const std::wstring text = line_text(line);
    // Scans from the full line down and stops at the longest prefix narrower than x. When x is 0
    // or less nothing qualifies, and the scan ends at column 0.
    for (uint32_t n = uint32_t(text.size());; --n) {
        if (text_width(text.substr(0, n)) < x) {
            return Place{n, line};
        }
        if (n == 0) {
            return Place{0, line};
        }
    }
}

} // namespace kq::user_interface
