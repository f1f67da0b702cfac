/*
 * Keeps the control's text in a TextBox, with two positions into it, caret and anchor. Their
 * indices bound the selection. Every edit goes through replace, which builds the new text, asks
 * the validator, and only then stores the text, moves the caret, drops the selection and restarts
 * the blink. Cursor messages place the two positions, symbol messages insert one UTF-16 unit, and
 * command messages move the caret, delete or break lines. The blink countdown runs only while the
 * control has the focus.
 */
#include "kq/user_interface/EditControl.h"

#include <algorithm>

#include "kq/Exception.h"
#include "kq/user_interface/EditBoxTextValidator.h"
#include "kq/user_interface/EditControlRenderable.h"
#include "kq/user_interface/SimpleTrueTypeFontPrimitive.h"
#include "kq/user_interface/UserInterfaceContext.h"

namespace kq::user_interface {

namespace {

constexpr wchar_t line_break = L'\n';

// A symbol message carries one UTF-16 unit. A surrogate half is no
// character of its own, and NUL none at all.
bool is_typeable(int32_t unit)
{
    // 0x41 is accepted; 0, 0xD83D and 0x10000 are rejected.
    return unit > 0 && unit <= 0xFFFF && !(unit >= 0xD800 && unit <= 0xDFFF);
}

std::shared_ptr<EditControlRenderable> make_renderable(UserInterfaceContext* context, const std::string& font_name)
{
    if (!context || !context->render_context()) {
        // Throws before any member is built, so the constructor fails as a whole.
        KQ_THROW_UNREACHABLE("EditControl: no render context");
    }
    return std::make_shared<EditControlRenderable>(context->render_context(), font_name);
}

} // namespace

// Members initialise in their declaration order. The text box is declared before the caret and
// anchor, which receive its pointer, and must stay before them.
EditControl::EditControl(UserInterfaceContext* context, const std::string& font_name)
    : BaseControl("", context)
    , m_text_box(std::make_shared<TextBox>())
    , m_caret(m_text_box.get())
    , m_anchor(m_text_box.get())
    , m_renderable(make_renderable(context, font_name))
{
    set_renderable(m_renderable);
    // The text box gets the font the text is drawn with.
    m_text_box->set_font(m_renderable->text_primitive()->font());
}

EditControl::~EditControl()
{
    m_renderable.reset();
    m_validator.reset();
    m_enter = nullptr;
}

void EditControl::set_text_color(const Color& color)
{
    m_text_color = color;
    if (m_renderable) {
        m_renderable->on_control_color_changed();
    }
}

bool EditControl::has_selection()
{
    // Compares indices, so equal places mean nothing is selected.
    return m_caret.get_index() != m_anchor.get_index();
}

void EditControl::collapse()
{
    m_anchor.set_place(m_caret.m_line, m_caret.m_column);
}

void EditControl::update(float dt)
{
    const UserInterfaceContext* ui = context();
    // Unfocused controls keep their countdown frozen.
    if (!ui || ui->focused_control() != this) {
        return;
    }
    m_blink_countdown -= dt;
    // Reloads to the full period with no carry-over. With period 0.5 and dt 0.2 the countdown goes
    // 0.3, 0.1, -0.1 and is then reset to 0.5.
    if (m_blink_countdown <= 0) {
        restart_blink();
    }
}

void EditControl::place_at_point(TextBoxPosition& position, int32_t x, int32_t y)
{
    const TextBox::Place place = m_text_box->position_at_point(m_point_metric1, m_point_metric2, float(x), float(y));
    position.set_place(place.line, place.column);
}

void EditControl::on_cursor_message(const UserInterfaceMessage& message, int32_t state)
{
    // With shift held, the caret stays where it was, so the selection runs from the old caret to
    // the clicked point. Otherwise both positions land on the point and nothing is selected.
    if (message.type == uim_left_button_down && state == cs_inside) {
        UserInterfaceContext* ui = context();
        if (ui) {
            ui->set_focus(this);
        }
        place_at_point(m_anchor, message.x, message.y);
        // Without a context, shift counts as released.
        if (!ui || !ui->m_shift) {
            place_at_point(m_caret, message.x, message.y);
        }
        m_selecting = true;
        restart_blink();
    } else if (message.type == uim_left_button_up) {
        m_selecting = false;
    } else if (message.type == uim_cursor_move && m_selecting) {
        // A drag moves only the anchor; the caret stays where the button went down.
        place_at_point(m_anchor, message.x, message.y);
    }
}

bool EditControl::replace(uint32_t lower, uint32_t higher, const std::wstring& insert, uint32_t caret_index)
{
    const std::wstring& text = m_text_box->text();
    // Needs lower <= higher <= text size, because substr throws past the end. Example: for "abc"
    // with [1, 2) and "X", the candidate is "aXc".
    const std::wstring candidate = text.substr(0, lower) + insert + text.substr(higher);
    if (m_validator && !m_validator->validate(candidate)) {
        // A veto leaves text, caret, anchor and blink unchanged.
        return false;
    }
    m_text_box->set_text(candidate);
    // The caret is placed before collapse so that the anchor follows it to the new place.
    m_caret.set_index(caret_index);
    collapse();
    restart_blink();
    return true;
}

void EditControl::delete_selection()
{
    const uint32_t caret = m_caret.get_index();
    const uint32_t anchor = m_anchor.get_index();
    // Works whichever of caret and anchor comes first.
    const uint32_t lower = std::min(caret, anchor);
    replace(lower, std::max(caret, anchor), std::wstring(), lower);
}

void EditControl::on_symbol_message(const UserInterfaceMessage& message)
{
    if (message.type != uim_symbol || !is_typeable(message.x)) {
        return;
    }
    const uint32_t caret = m_caret.get_index();
    const uint32_t anchor = m_anchor.get_index();
    const uint32_t lower = std::min(caret, anchor);
    // For "abc" with caret 1 and anchor 3, typing 'x' replaces [1, 3), giving "ax" with the caret
    // at 2.
    replace(lower, std::max(caret, anchor), std::wstring(1, wchar_t(message.x)), lower + 1);
}

void EditControl::on_command_message(const UserInterfaceMessage& message)
{
    const bool shift = context() && context()->m_shift;
    // The caret's place before the key, used below to tell whether it moved.
    const uint32_t line = m_caret.m_line;
    const uint32_t column = m_caret.m_column;
    // Counted only for the movement keys, from left through end, which must stay consecutive
    // message types.
    const bool had_selection = message.type >= uim_left && message.type <= uim_end && has_selection();
    bool moved = false;
    switch (message.type) {
    case uim_backspace: {
        if (has_selection()) {
            delete_selection();
        } else if (const uint32_t caret = m_caret.get_index(); caret > 0) {
            replace(caret - 1, caret, std::wstring(), caret - 1);
        }
        return;
    }
    case uim_delete: {
        if (has_selection()) {
            delete_selection();
        } else if (const uint32_t caret = m_caret.get_index(); caret < m_text_box->text().size()) {
            replace(caret, caret + 1, std::wstring(), caret);
        }
        return;
    }
    case uim_left:
        m_caret.move_left();
        moved = true;
        break;
    case uim_right:
        m_caret.move_right();
        moved = true;
        break;
    case uim_up:
        m_caret.move_up();
        moved = true;
        break;
    case uim_down:
        m_caret.move_down();
        moved = true;
        break;
    case uim_home:
        m_caret.set_place(m_caret.m_line, 0);
        moved = true;
        break;
    case uim_end:
        // When the caret's line is past the last line, end does nothing and any selection is kept.
        if (m_caret.m_line < m_text_box->line_count()) {
            m_caret.set_place(m_caret.m_line, m_text_box->line_length(m_caret.m_line));
            moved = true;
        }
        break;
    case uim_return: {
        if (m_single_line) {
            if (m_enter) {
                // Called through a copy, so the callback may replace or clear m_enter while it
                // runs.
                const EnterCallback callback = m_enter;
                callback();
            }
            return;
        }
        // A line break is a character like any other: the validator decides.
        const uint32_t caret = m_caret.get_index();
        const uint32_t anchor = m_anchor.get_index();
        const uint32_t lower = std::min(caret, anchor);
        replace(lower, std::max(caret, anchor), std::wstring(1, line_break), lower + 1);
        return;
    }
    default:
        return;
    }
    if (moved) {
        // Without shift a move drops the selection; with shift the anchor stays and the selection
        // grows.
        if (!shift) {
            collapse();
        }
        // A key that leaves the caret in place and drops no selection keeps the current blink
        // phase.
        if (m_caret.m_line != line || m_caret.m_column != column || (had_selection && !shift)) {
            restart_blink();
        }
    }
}

// Caret and anchor keep their place in the text, not their line and column,
// when the lines are broken anew.
void EditControl::on_size_changed()
{
    const uint32_t caret = m_caret.get_index();
    const uint32_t anchor = m_anchor.get_index();
    // A single-line control passes 0 as the wrap width whatever its width.
    m_text_box->set_wrap_width(m_single_line ? 0.0f : m_width);
    m_caret.set_index(caret);
    m_anchor.set_index(anchor);
}

void EditControl::on_focus()
{
    restart_blink();
}

void EditControl::on_focus_lost()
{
    // Ends any drag, so later moves do not shift the anchor.
    m_selecting = false;
}

} // namespace kq::user_interface
