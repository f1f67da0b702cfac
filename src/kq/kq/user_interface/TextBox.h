#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kq::render_system {
class TrueTypeFont;
}

namespace kq::user_interface {

// The text of an edit control, broken into lines at line breaks and, with a
// wrap width, at word boundaries, and measured with a TrueType font. The
// layout is made again on the first query after a change.
class TextBox
{
public:
    struct Line
    {
        uint32_t start = 0;
        // Characters, the line break not included.
        uint32_t length = 0;
        bool ends_with_break = false;
    };

    struct Place
    {
        uint32_t column = 0;
        uint32_t line = 0;
    };

    // The width of `count` characters from `start`.
    using Measure = std::function<float(uint32_t start, uint32_t count)>;

    // Without a wrap width (0 or less) the whole text is one line, line
    // breaks included; with one, every line break closes a line and a line
    // that reaches the width is closed after its last space (the space
    // stays on it) or, without a space, before the character that reached
    // it. A line always keeps its first character, however wide.
    static std::vector<Line> layout_lines(const std::wstring& text, float wrap_width, const Measure& measure);

    void set_font(std::shared_ptr<const render_system::TrueTypeFont> font);
    const std::shared_ptr<const render_system::TrueTypeFont>& font() const { return m_font; }
    void set_text(const std::wstring& text);
    const std::wstring& text() const { return m_text; }
    // 0 or less: no wrapping.
    void set_wrap_width(float width);
    float wrap_width() const { return m_wrap_width; }
    void invalidate_layout() { m_layout_valid = false; }

    // Without a font the text is laid out without wrapping, and again once
    // a font is set.
    void layout();
    uint32_t line_count();
    // Empty, respectively 0 or false, for a line at or past the count.
    std::wstring line_text(uint32_t line);
    uint32_t line_length(uint32_t line);
    bool line_ends_with_break(uint32_t line);
    const std::vector<Line>& lines();

    // The pen's travel over the text; 0 without a font.
    float text_width(const std::wstring& text) const;
    // The width of the first `count` characters of the line.
    float prefix_width(uint32_t line, uint32_t count);

    // The place under a point relative to the text, with a the line height
    // and b the spacing between lines; (0, 0) while a is 0 or less.
    Place position_at_point(float a, float b, float x, float y);

private:
    std::shared_ptr<const render_system::TrueTypeFont> m_font;
    std::wstring m_text;
    float m_wrap_width = 0;
    std::vector<Line> m_lines;
    bool m_layout_valid = false;
};

} // namespace kq::user_interface
