#include <gtest/gtest.h>

#include <memory>

#include "FixedWidthFont.h"
#include "ToolkitLooks.h"
#include "kq/render_system/BaseFontsManager.h"
#include "kq/render_system/MaterialInstance.h"
#include "kq/system_tools/Utf16.h"
#include "kq/user_interface/EditBoxTextValidator.h"
#include "kq/user_interface/EditControl.h"
#include "kq/user_interface/EditControlRenderable.h"
#include "kq/user_interface/RectanglePrimitive.h"
#include "kq/user_interface/SimpleTrueTypeFontPrimitive.h"

using namespace kq::user_interface;
using namespace kq::user_interface::testing;

namespace {

// Every face is the same font: 10 pixels a character, cells 20 high.
class FixedFontsManager : public kq::render_system::BaseFontsManager
{
public:
    std::shared_ptr<kq::render_system::TrueTypeFont> true_type_font(const std::string& face, int32_t size,
                                                                     uint32_t style) override
    {
        m_requests.push_back(face + " " + std::to_string(size) + " " + std::to_string(style));
        return m_font;
    }
    std::shared_ptr<kq::graphics::DeviceTexture> font_texture(const std::string&, int32_t, uint32_t,
                                                               uint8_t) override
    {
        return nullptr;
    }

    std::shared_ptr<kq::render_system::TrueTypeFont> m_font = make_fixed_width_font(10);
    std::vector<std::string> m_requests;
};

// The game's player-name rule: at most `limit` UTF-16 units.
class LengthValidator : public EditBoxTextValidator
{
public:
    explicit LengthValidator(size_t limit)
        : m_limit(limit)
    {
    }
    bool validate(const std::wstring& candidate) override
    {
        m_asked.push_back(candidate);
        return kq::system_tools::utf16_length(candidate) <= m_limit;
    }

    size_t m_limit;
    std::vector<std::wstring> m_asked;
};

// A focused edit control of 200 x 50 at (100, 100).
class EditBox : public ToolkitLooks
{
protected:
    void SetUp() override
    {
        ToolkitLooks::SetUp();
        kq::render_system::BaseFontsManager::set_current(m_fonts);
        m_edit = std::make_shared<EditControl>(&m_context, "arial");
        m_edit->set_size(200, 50);
        m_edit->set_position(100, 100);
        m_context.root()->add_child(m_edit);
        m_context.set_focus(m_edit.get());
    }
    void TearDown() override { kq::render_system::BaseFontsManager::set_current(nullptr); }

    void type(const std::wstring& text)
    {
        for (const wchar_t c : text) {
            m_context.dispatcher().dispatch(UserInterfaceMessage(uim_symbol, int32_t(c)));
        }
    }
    void key(int32_t type, bool shift = false)
    {
        m_context.m_shift = shift;
        m_context.dispatcher().dispatch(UserInterfaceMessage(type));
        m_context.m_shift = false;
    }
    void click(int32_t local_x, int32_t local_y, bool shift = false)
    {
        m_context.m_shift = shift;
        m_context.dispatcher().dispatch(UserInterfaceMessage(uim_left_button_down, 100 + local_x, 100 + local_y));
        m_context.dispatcher().dispatch(UserInterfaceMessage(uim_left_button_up, 100 + local_x, 100 + local_y));
        m_context.m_shift = false;
    }
    uint32_t caret() { return m_edit->caret().get_index(); }
    uint32_t anchor() { return m_edit->anchor().get_index(); }

    std::shared_ptr<FixedFontsManager> m_fonts = std::make_shared<FixedFontsManager>();
    std::shared_ptr<EditControl> m_edit;
};

} // namespace

TEST_F(EditBox, IsBuiltWithItsFontAndLook)
{
    EXPECT_EQ(m_fonts->m_requests, (std::vector<std::string>{"arial 26 1"}));
    ASSERT_TRUE(m_edit->edit_renderable());
    EXPECT_EQ(m_edit->renderable(), m_edit->edit_renderable());
    EXPECT_EQ(m_edit->text_box()->font(), m_fonts->m_font);
    EXPECT_EQ(m_edit->edit_renderable()->render_pass(), 16u);
    EXPECT_EQ(m_edit->m_name, "");
    EXPECT_TRUE(m_edit->m_single_line);
    EXPECT_TRUE(m_edit->text().empty());
    EXPECT_EQ(corners(m_edit->edit_renderable()->caret_primitive()->primitive())[2],
              (Corner{11.5f, 34.5f, 247, 38}));
}

// The name rule of the game: eight units at most.
TEST_F(EditBox, TheValidatorRefusesTheNinthUnitAndAllowsReplacingASelection)
{
    auto validator = std::make_shared<LengthValidator>(8);
    m_edit->m_validator = validator;
    type(L"abcdefgh");
    EXPECT_EQ(m_edit->text(), L"abcdefgh");
    type(L"i");
    EXPECT_EQ(m_edit->text(), L"abcdefgh");
    EXPECT_EQ(validator->m_asked.back(), L"abcdefghi");
    EXPECT_EQ(caret(), 8u);
    EXPECT_EQ(anchor(), 8u);

    // Two selected characters replaced by one keep the text within the limit.
    key(uim_left, true);
    key(uim_left, true);
    EXPECT_EQ(caret(), 6u);
    EXPECT_EQ(anchor(), 8u);
    type(L"x");
    EXPECT_EQ(m_edit->text(), L"abcdefx");
    EXPECT_EQ(caret(), 7u);
    EXPECT_EQ(anchor(), 7u);

    // A refused deletion changes nothing either.
    validator->m_limit = 0;
    key(uim_backspace);
    key(uim_delete);
    EXPECT_EQ(m_edit->text(), L"abcdefx");
    EXPECT_EQ(caret(), 7u);
}

TEST_F(EditBox, TypingBackspaceAndDeleteWorkOnTheSelection)
{
    type(L"hello");
    key(uim_home);
    EXPECT_EQ(caret(), 0u);
    key(uim_right);
    key(uim_right, true);
    key(uim_right, true);
    EXPECT_EQ(caret(), 3u);
    EXPECT_EQ(anchor(), 1u);
    // Backspace over a selection deletes it and leaves the caret at its start.
    key(uim_backspace);
    EXPECT_EQ(m_edit->text(), L"hlo");
    EXPECT_EQ(caret(), 1u);
    EXPECT_FALSE(m_edit->has_selection());

    key(uim_backspace);
    EXPECT_EQ(m_edit->text(), L"lo");
    EXPECT_EQ(caret(), 0u);
    key(uim_backspace);
    EXPECT_EQ(m_edit->text(), L"lo");
    key(uim_delete);
    EXPECT_EQ(m_edit->text(), L"o");
    EXPECT_EQ(caret(), 0u);
    key(uim_end);
    EXPECT_EQ(caret(), 1u);
    key(uim_delete);
    EXPECT_EQ(m_edit->text(), L"o");

    // Delete with a selection made leftwards; typing replaces a selection.
    type(L"pqrs");
    key(uim_left, true);
    key(uim_left, true);
    key(uim_delete);
    EXPECT_EQ(m_edit->text(), L"opq");
    EXPECT_EQ(caret(), 3u);
    key(uim_home, true);
    type(L"Z");
    EXPECT_EQ(m_edit->text(), L"Z");
    EXPECT_EQ(caret(), 1u);

    // Units that are no characters are not typed.
    m_context.dispatcher().dispatch(UserInterfaceMessage(uim_symbol, 0xD83D));
    m_context.dispatcher().dispatch(UserInterfaceMessage(uim_symbol, 0));
    m_context.dispatcher().dispatch(UserInterfaceMessage(uim_symbol, 0x1F600));
    EXPECT_EQ(m_edit->text(), L"Z");
}

// Shift extends the selection: the anchor stays where it was.
TEST_F(EditBox, ShiftWithArrowsHomeAndEndMovesOnlyTheCaret)
{
    type(L"abcde");
    const struct
    {
        int32_t key;
        bool shift;
        uint32_t caret, anchor;
    } steps[] = {
        {uim_left, true, 4, 5},  {uim_left, true, 3, 5},  {uim_right, true, 4, 5}, {uim_home, true, 0, 5},
        {uim_end, false, 5, 5},  {uim_home, false, 0, 0}, {uim_left, false, 0, 0}, {uim_end, true, 5, 0},
        {uim_right, true, 5, 0}, {uim_right, false, 5, 5}, {uim_up, false, 0, 0},  {uim_down, true, 0, 0},
    };
    for (const auto& step : steps) {
        key(step.key, step.shift);
        EXPECT_EQ(caret(), step.caret) << step.key << " " << step.shift;
        EXPECT_EQ(anchor(), step.anchor) << step.key << " " << step.shift;
    }
}

TEST_F(EditBox, AClickTakesTheFocusAndPlacesCaretAndAnchor)
{
    auto other = std::make_shared<EditControl>(&m_context, "arial");
    other->set_size(100, 50);
    other->set_position(400, 100);
    m_context.root()->add_child(other);
    type(L"abcd");

    // The system leaves the point metrics at 0: a click goes to the start.
    click(150, 20);
    EXPECT_EQ(m_context.focused_control(), m_edit.get());
    EXPECT_EQ(caret(), 0u);
    EXPECT_EQ(anchor(), 0u);

    // With metrics, the click finds the column left of the point; shift
    // moves only the anchor.
    m_edit->m_point_metric1 = 20;
    m_edit->m_point_metric2 = 5;
    click(25, 10);
    EXPECT_EQ(caret(), 2u);
    EXPECT_EQ(anchor(), 2u);
    click(31, 10, true);
    EXPECT_EQ(caret(), 2u);
    EXPECT_EQ(anchor(), 3u);

    // Dragging moves the anchor until the button comes up.
    m_context.dispatcher().dispatch(UserInterfaceMessage(uim_left_button_down, 100 + 5, 110));
    EXPECT_TRUE(m_edit->selecting());
    m_context.dispatcher().dispatch(UserInterfaceMessage(uim_cursor_move, 100 + 45, 110));
    EXPECT_EQ(caret(), 0u);
    EXPECT_EQ(anchor(), 4u);
    m_context.dispatcher().dispatch(UserInterfaceMessage(uim_left_button_up, 100 + 45, 110));
    EXPECT_FALSE(m_edit->selecting());
    m_context.dispatcher().dispatch(UserInterfaceMessage(uim_cursor_move, 100 + 15, 110));
    EXPECT_EQ(anchor(), 4u);

    // Another edit control takes the focus; typing goes there.
    click(320, 10);
    EXPECT_EQ(m_context.focused_control(), other.get());
    type(L"z");
    EXPECT_EQ(other->text(), L"z");
    EXPECT_EQ(m_edit->text(), L"abcd");
}

TEST_F(EditBox, ReturnCallsEnterOnOneLineAndAsksTheValidatorOnMany)
{
    int entered = 0;
    m_edit->m_enter = [&entered] { ++entered; };
    type(L"ab");
    key(uim_return);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(m_edit->text(), L"ab");

    // Multi-line: a line break like any character, within the validator's limit.
    m_edit->m_single_line = false;
    auto validator = std::make_shared<LengthValidator>(3);
    m_edit->m_validator = validator;
    key(uim_left);
    key(uim_return);
    EXPECT_EQ(m_edit->text(), L"a\nb");
    EXPECT_EQ(caret(), 2u);
    EXPECT_EQ(entered, 1);
    key(uim_return);
    EXPECT_EQ(m_edit->text(), L"a\nb");
    EXPECT_EQ(validator->m_asked.back(), L"a\n\nb");

    // A line break replaces the selection.
    validator->m_limit = 8;
    key(uim_right, true);
    EXPECT_EQ(anchor(), 2u);
    key(uim_return);
    EXPECT_EQ(m_edit->text(), L"a\n\n");
    EXPECT_EQ(caret(), 3u);
}

// Multi-line controls wrap their text at their width; single-line ones never.
TEST_F(EditBox, MultiLineTextWrapsAtTheControlsWidth)
{
    type(L"ab cd");
    m_edit->set_size(45, 50);
    EXPECT_EQ(m_edit->text_box()->line_count(), 1u);

    m_edit->m_single_line = false;
    m_edit->set_size(45, 50);
    ASSERT_EQ(m_edit->text_box()->line_count(), 2u);
    EXPECT_EQ(m_edit->text_box()->line_text(0), L"ab ");
    EXPECT_EQ(m_edit->text_box()->line_text(1), L"cd");
    // Home and end work on the caret's line.
    key(uim_home);
    EXPECT_EQ(caret(), 3u);
    key(uim_left);
    key(uim_home);
    EXPECT_EQ(caret(), 0u);
    key(uim_end);
    EXPECT_EQ(caret(), 3u);

    // A new width breaks the lines anew; the caret keeps its place in the text.
    m_edit->set_size(1000, 50);
    EXPECT_EQ(m_edit->text_box()->line_count(), 1u);
    EXPECT_EQ(caret(), 3u);
    key(uim_end);
    EXPECT_EQ(caret(), 5u);

    // Deleting without a selection leaves nothing selected when the lines
    // change under the caret: "abc |de fg" (over "abc " and "de fg")
    // becomes "abc |e fg" (over "abc e" and " fg").
    key(uim_home, true);
    type(L"abc de fg");
    m_edit->set_size(55, 50);
    key(uim_home);
    EXPECT_EQ(caret(), 4u);
    key(uim_delete);
    EXPECT_EQ(m_edit->text(), L"abc e fg");
    EXPECT_EQ(m_edit->text_box()->line_text(0), L"abc e");
    EXPECT_FALSE(m_edit->has_selection());
    EXPECT_EQ(caret(), 4u);
}

TEST_F(EditBox, TheCaretBlinksOnlyWithTheFocus)
{
    EXPECT_FLOAT_EQ(m_edit->blink_countdown(), 0.5f);
    m_edit->update_tree(0.2f);
    EXPECT_FLOAT_EQ(m_edit->blink_countdown(), 0.3f);
    m_edit->update_tree(0.3f);
    EXPECT_FLOAT_EQ(m_edit->blink_countdown(), 0.5f);
    m_edit->update_tree(0.1f);
    type(L"a");
    EXPECT_FLOAT_EQ(m_edit->blink_countdown(), 0.5f);
    m_context.set_focus(nullptr);
    m_edit->update_tree(0.2f);
    EXPECT_FLOAT_EQ(m_edit->blink_countdown(), 0.5f);
}

// The text centred in the control and the caret after the caret's prefix.
TEST_F(EditBox, DrawsTheTextAndTheCaretAtItsPlace)
{
    type(L"abcd");
    key(uim_left);
    key(uim_left);
    const size_t before = m_device->indexed_draws().size();
    kq::render_system::RenderParameters parameters;
    parameters.m_render_context = m_render_context.get();
    m_edit->renderable()->render(parameters);
    // The pen starts at ((200 - 40) / 2, (50 + 20) / 2); two characters on.
    const auto& caret = m_edit->edit_renderable()->caret_primitive();
    EXPECT_EQ(caret->x(), 80.0f + 20.0f - 6.0f);
    EXPECT_EQ(caret->y(), 35.0f - 32.0f);
    const auto& text = m_edit->edit_renderable()->text_primitive()->text_vertices();
    EXPECT_EQ(text.vertices.size(), 16u);
    EXPECT_EQ(text.vertices[0].x, 80.0f);
    // The caret is drawn last.
    const auto draws = m_device->indexed_draws();
    ASSERT_GT(draws.size(), before);
    EXPECT_EQ(draws.back().m_vertex_count, 4u);
}

TEST_F(EditBox, TheTextColourMultipliesTheControlsColour)
{
    m_edit->m_color = BaseControl::Color(0.5f, 1.0f, 1.0f, 0.5f);
    m_edit->m_additive_color = BaseControl::Color(0.1f, 0.0f, 0.0f, 0.0f);
    m_edit->update_world_colors();
    m_edit->set_text_color(BaseControl::Color(1.0f, 0.5f, 0.0f, 1.0f));
    const auto& look = *m_edit->edit_renderable();
    EXPECT_EQ(rgba(look.text_primitive()->material_instance()->context->color),
              (std::array<float, 4>{0.5f, 0.5f, 0.0f, 0.5f}));
    EXPECT_EQ(rgba(look.text_primitive()->material_instance()->context->additive_color),
              (std::array<float, 4>{0.1f, 0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(rgba(look.caret_primitive()->material_instance()->context->color),
              (std::array<float, 4>{0.5f, 1.0f, 1.0f, 0.5f}));
}
