#pragma once

#include <cstdint>

namespace kq::user_interface {

class TextBox;

// A place in a text box, kept as a line and a column of its layout, with
// the index into the text and the position in pixels cached beside them.
// Indices count characters of the text box's string; a place never lies
// past the text's end.
class TextBoxPosition
{
public:
    explicit TextBoxPosition(TextBox* text_box = nullptr)
        : m_text_box(text_box)
    {
    }

    // At min(index, text length), found by walking the lines.
    void set_index(uint32_t index);
    // Computed from line and column when they changed; never past the text.
    uint32_t get_index();
    // Takes the line and column; index and pixel position to be computed.
    void set_place(uint32_t line, uint32_t column);
    // Line at most the line count, column at most its line's length.
    void clamp();

    void move_left();
    void move_right();
    void move_up();
    void move_down();

    // Relative to the text box, computed when out of date.
    float pixel_x();
    float pixel_y();

    TextBox* m_text_box;
    // Vertical line metrics: the lines are (metric 3 + metric 2) apart.
    float m_metric1 = 0;
    float m_metric2 = 0;
    float m_metric3 = 0;
    uint32_t m_line = 0;
    uint32_t m_column = 0;
    uint32_t m_index = 0;
    bool m_index_valid = false;
    float m_pixel_x = 0;
    float m_pixel_y = 0;
    bool m_pixel_valid = false;
    // The x kept while moving up and down.
    float m_target_x = 0;
    bool m_target_x_valid = false;

private:
    void update_pixel_position();
    void move_vertically(float target_y);
};

} // namespace kq::user_interface
