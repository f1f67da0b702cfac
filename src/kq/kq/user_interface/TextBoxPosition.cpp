/*
 * Keeps a caret as a line and column of a TextBox layout, with the text index and pixel position
 * as caches that each setter invalidates. set_index walks the lines to find the place, and
 * get_index adds the line lengths back, plus one per break. Left and right step through columns
 * and cross line ends. Up and down go through TextBox::position_at_point at a remembered x, so a
 * column survives repeated vertical moves. The caller sets the three metrics before asking for
 * pixels or vertical moves.
 */
#include "kq/user_interface/TextBoxPosition.h"

#include <algorithm>

#include "kq/user_interface/TextBox.h"

namespace kq::user_interface {

void TextBoxPosition::set_index(uint32_t index)
{
    m_index = std::min(index, uint32_t(m_text_box->text().size()));
    m_index_valid = true;
    m_pixel_valid = false;
    m_target_x_valid = false;

    uint32_t remaining = m_index;
    uint32_t line = 0;
    for (const TextBox::Line& record : m_text_box->lines()) {
        if (record.length >= remaining) {
            break;
        }
        remaining -= record.length;
        if (record.ends_with_break) {
            --remaining;
        }
        ++line;
    }
    m_line = line;
    m_column = remaining;
}

uint32_t TextBoxPosition::get_index()
{
    if (!m_index_valid) {
        const std::vector<TextBox::Line>& lines = m_text_box->lines();
        uint32_t index = 0;
        for (uint32_t line = 0; line < m_line && line < lines.size(); ++line) {
            index += lines[line].length + (lines[line].ends_with_break ? 1 : 0);
        }
        m_index = index + m_column;
        m_index_valid = true;
    }
    // The text may have been replaced under the position.
    return std::min(m_index, uint32_t(m_text_box->text().size()));
}

void TextBoxPosition::set_place(uint32_t line, uint32_t column)
{
    m_line = line;
    m_column = column;
    m_index_valid = false;
    m_pixel_valid = false;
    m_target_x_valid = false;
}

void TextBoxPosition::clamp()
{
    // The line may equal the count, which is the empty place after a trailing break.
    m_line = std::min(m_line, m_text_box->line_count());
    m_column = std::min(m_column, m_text_box->line_length(m_line));
}

void TextBoxPosition::move_left()
{
    clamp();
    if (m_column > 0) {
        set_place(m_line, m_column - 1);
    } else if (m_line > 0) {
        set_place(m_line - 1, m_text_box->line_length(m_line - 1));
    }
}

void TextBoxPosition::move_right()
{
    clamp();
    const uint32_t count = m_text_box->line_count();
    if (m_column < m_text_box->line_length(m_line)) {
        set_place(m_line, m_column + 1);
    } else if (m_line + 1 < count) {
        set_place(m_line + 1, 0);
    } else if (m_line + 1 == count && m_text_box->line_ends_with_break(m_line)) {
        set_index(get_index() + 1);
    }
}

void TextBoxPosition::move_up()
{
    // Aims half a pitch above the caret's y. Moving down aims 1.5 pitches below it.
    move_vertically(pixel_y() - (m_metric3 + m_metric2) / 2);
}

void TextBoxPosition::move_down()
{
    move_vertically(pixel_y() + 1.5f * (m_metric3 + m_metric2));
}

void TextBoxPosition::move_vertically(float target_y)
{
    // Only the first vertical move of a run reads the caret's x. set_place clears the flag, so the
    // x is stored again afterwards, and any other set_place makes the next vertical move read it
    // anew.
    if (!m_target_x_valid) {
        m_target_x = pixel_x() + 1.5f;
    }
    const float target_x = m_target_x;
    const TextBox::Place place = m_text_box->position_at_point(m_metric2, m_metric3, target_x, target_y);
    set_place(place.line, place.column);
    m_target_x = target_x;
    m_target_x_valid = true;
}

float TextBoxPosition::pixel_x()
{
    update_pixel_position();
    return m_pixel_x;
}

float TextBoxPosition::pixel_y()
{
    update_pixel_position();
    return m_pixel_y;
}

void TextBoxPosition::update_pixel_position()
{
    if (m_pixel_valid) {
        return;
    }
    clamp();
    // One pixel left of the end of the prefix; column 0 and the place past the last line give 0.
    m_pixel_x = m_column == 0 || m_line >= m_text_box->line_count()
                    ? 0.0f
                    : m_text_box->prefix_width(m_line, m_column) - 1.0f;
    m_pixel_y = (m_metric2 - m_metric1) / 2 + (m_metric3 + m_metric2) * float(m_line);
    m_pixel_valid = true;
}

} // namespace kq::user_interface
