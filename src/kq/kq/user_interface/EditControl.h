#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "kq/user_interface/BaseControl.h"
#include "kq/user_interface/TextBox.h"
#include "kq/user_interface/TextBoxPosition.h"

namespace kq::user_interface {

class EditBoxTextValidator;
class EditControlRenderable;

// The toolkit's text entry. A click gives it the keyboard focus and places
// the caret; typed characters go in at the caret or replace the selection
// (between caret and anchor); the editing keys reach it through the command
// messages. Every change of the text is first offered to the validator.
// Single-line by default, where return calls the enter callback.
class EditControl : public BaseControl
{
public:
    using EnterCallback = std::function<void()>;

    static constexpr float default_blink_period = 0.5f;

    // The engine exception without a fonts manager or render context.
    EditControl(UserInterfaceContext* context, const std::string& font_name);
    ~EditControl() override;

    void update(float dt) override;
    void on_cursor_message(const UserInterfaceMessage& message, int32_t state) override;
    void on_command_message(const UserInterfaceMessage& message) override;
    void on_symbol_message(const UserInterfaceMessage& message) override;
    void on_size_changed() override;
    void on_focus() override;
    void on_focus_lost() override;

    const std::shared_ptr<TextBox>& text_box() const { return m_text_box; }
    const std::wstring& text() const { return m_text_box->text(); }
    TextBoxPosition& caret() { return m_caret; }
    TextBoxPosition& anchor() { return m_anchor; }
    bool has_selection();
    bool selecting() const { return m_selecting; }
    float blink_countdown() const { return m_blink_countdown; }
    const std::shared_ptr<EditControlRenderable>& edit_renderable() const { return m_renderable; }

    const Color& text_color() const { return m_text_color; }
    // Multiplies the text's colour; (0, 0, 0, 0) until the owner sets it.
    void set_text_color(const Color& color);

    EnterCallback m_enter;
    std::shared_ptr<EditBoxTextValidator> m_validator;
    // Line metrics turning a clicked point into a place; nothing sets them.
    float m_point_metric1 = 0;
    float m_point_metric2 = 0;
    bool m_single_line = true;
    float m_blink_period = default_blink_period;

private:
    // Offers the text with [lower, higher) replaced by `insert` to the
    // validator; when accepted, takes it and puts the caret at `caret_index`.
    bool replace(uint32_t lower, uint32_t higher, const std::wstring& insert, uint32_t caret_index);
    // The anchor takes the caret's place: nothing is selected.
    void collapse();
    void restart_blink() { m_blink_countdown = m_blink_period; }
    void place_at_point(TextBoxPosition& position, int32_t x, int32_t y);
    void delete_selection();

    std::shared_ptr<TextBox> m_text_box;
    TextBoxPosition m_caret;
    TextBoxPosition m_anchor;
    bool m_selecting = false;
    float m_blink_countdown = default_blink_period;
    std::shared_ptr<EditControlRenderable> m_renderable;
    Color m_text_color = Color(0, 0, 0, 0);
};

} // namespace kq::user_interface
