#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FixedWidthFont.h"
#include "kq/user_interface/TextBox.h"
#include "kq/user_interface/TextBoxPosition.h"

using namespace kq::user_interface;
using kq::user_interface::testing::make_fixed_width_font;

namespace {

struct LineOf
{
    uint32_t start;
    uint32_t length;
    bool ends_with_break;

    bool operator==(const TextBox::Line& line) const
    {
        return start == line.start && length == line.length && ends_with_break == line.ends_with_break;
    }
};

std::string describe(const std::vector<TextBox::Line>& lines)
{
    std::string text;
    for (const TextBox::Line& line : lines) {
        text += "(" + std::to_string(line.start) + "," + std::to_string(line.length) +
                (line.ends_with_break ? ",break) " : ") ");
    }
    return text;
}

struct LayoutCase
{
    const char* title;
    std::wstring text;
    float wrap_width;
    std::vector<LineOf> expected;
};

// Characters are 10 pixels wide, so a width of 45 admits four but not five.
std::shared_ptr<TextBox> make_text_box(const std::wstring& text, float wrap_width)
{
    auto box = std::make_shared<TextBox>();
    box->set_font(make_fixed_width_font(10));
    box->set_text(text);
    box->set_wrap_width(wrap_width);
    return box;
}

} // namespace

TEST(TextBox, LayoutBreaksAtLineBreaksAndWordBoundaries)
{
    const LayoutCase cases[] = {
        {"two words", L"ab cd", 45, {{0, 3, false}, {3, 2, false}}},
        {"no wrap width: one line, breaks included", L"ab\ncd", 0, {{0, 5, false}}},
        {"negative wrap width", L"ab cd ef", -5, {{0, 8, false}}},
        {"every break closes a line", L"ab\ncd", 1000, {{0, 2, true}, {3, 2, false}}},
        {"a final break leaves no empty line", L"ab\n", 1000, {{0, 2, true}}},
        {"only breaks", L"\n\n", 1000, {{0, 0, true}, {1, 0, true}}},
        {"empty text", L"", 100, {}},
        {"no space: the character that reaches the width starts the next line", L"abcdef", 35,
         {{0, 3, false}, {3, 3, false}}},
        {"the space that reaches the width starts the next line", L"abc d", 35, {{0, 3, false}, {3, 2, false}}},
        {"the last space before the width wins", L"a b cde", 55, {{0, 4, false}, {4, 3, false}}},
        {"a break forgets the space before it", L"a b\ncdefg", 35,
         {{0, 3, true}, {4, 3, false}, {7, 2, false}}},
        {"a character wider than the width still takes a line of its own", L"abc", 5,
         {{0, 1, false}, {1, 1, false}, {2, 1, false}}},
        {"a space alone wider than the width", L"a  b", 5,
         {{0, 1, false}, {1, 1, false}, {2, 1, false}, {3, 1, false}}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.title);
        const auto box = make_text_box(c.text, c.wrap_width);
        const std::vector<TextBox::Line>& lines = box->lines();
        ASSERT_EQ(lines.size(), c.expected.size()) << describe(lines);
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_TRUE(c.expected[i] == lines[i]) << describe(lines);
        }
        // Lines follow each other without gaps: an index walk can rely on it.
        uint32_t next = 0;
        for (const TextBox::Line& line : lines) {
            EXPECT_EQ(line.start, next);
            next = line.start + line.length + (line.ends_with_break ? 1 : 0);
        }
    }
}

TEST(TextBox, LayoutFollowsTheMeasuredWidths)
{
    // "W" is 25 wide: "aW" reaches 35 where "aaa" does not.
    const auto box = make_text_box(L"aW b aaa", 35);
    box->set_font(make_fixed_width_font(10, {{L'W', 25.0f}}));
    EXPECT_EQ(box->line_text(0), L"a");
    EXPECT_EQ(box->line_text(1), L"W");
    EXPECT_EQ(box->line_text(2), L" b ");
    EXPECT_EQ(box->line_text(3), L"aaa");
    EXPECT_EQ(box->line_count(), 4u);

    // The pure layout over any measure.
    const auto lines = TextBox::layout_lines(L"xx yy", 4, [](uint32_t, uint32_t count) { return float(count); });
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].length, 3u);
    EXPECT_EQ(lines[1].start, 3u);
}

TEST(TextBox, QueriesLayOutAgainAfterEveryChange)
{
    const auto box = make_text_box(L"ab cd", 45);
    EXPECT_EQ(box->line_count(), 2u);
    EXPECT_EQ(box->line_text(1), L"cd");
    EXPECT_EQ(box->line_text(2), L"");
    EXPECT_FALSE(box->line_ends_with_break(0));
    EXPECT_FALSE(box->line_ends_with_break(7));

    box->set_text(L"ab\ncd");
    EXPECT_EQ(box->line_count(), 2u);
    EXPECT_TRUE(box->line_ends_with_break(0));
    EXPECT_EQ(box->line_text(0), L"ab");

    box->set_wrap_width(0);
    EXPECT_EQ(box->line_count(), 1u);
    EXPECT_EQ(box->line_text(0), L"ab\ncd");

    // Without a font nothing can be measured: no wrapping at all.
    box->set_wrap_width(15);
    box->set_font(nullptr);
    EXPECT_EQ(box->line_count(), 1u);
    EXPECT_EQ(box->text_width(L"abc"), 0.0f);
    box->set_font(make_fixed_width_font(10));
    EXPECT_EQ(box->line_count(), 4u);
}

TEST(TextBox, PositionAtPointFindsTheLineAndTheColumnLeftOfThePoint)
{
    const auto box = make_text_box(L"ab\ncd", 1000);
    const struct
    {
        float a, b, x, y;
        uint32_t column, line;
    } cases[] = {
        {0, 5, 15, 30, 0, 0},    // no line height: the start
        {-1, 5, 15, 30, 0, 0},   // nor a negative one
        {20, 5, 15, 30, 1, 1},   // 30 div 25 is line 1; 10 < 15
        {20, 5, 25, 30, 2, 1},   // both characters are left of 25
        {20, 5, 20, 30, 1, 1},   // 20 is not narrower than 20
        {20, 5, 0, 0, 0, 0},     // nothing is narrower than 0
        {20, 5, 15, -80, 1, 0},  // above the text: line 0
        {20, 5, 15, 500, 1, 1},  // below: the last line
        {0.2f, 0, 15, 1.4f, 1, 1}, // a divisor of 0 counts as 1
    };
    for (const auto& c : cases) {
        const TextBox::Place place = box->position_at_point(c.a, c.b, c.x, c.y);
        EXPECT_EQ(place.column, c.column) << c.a << " " << c.x << " " << c.y;
        EXPECT_EQ(place.line, c.line) << c.a << " " << c.x << " " << c.y;
    }

    // Below a text that ends with a break: the start of the empty line after it.
    box->set_text(L"ab\n");
    const TextBox::Place after = box->position_at_point(20, 5, 15, 500);
    EXPECT_EQ(after.line, 1u);
    EXPECT_EQ(after.column, 0u);

    box->set_text(L"");
    EXPECT_EQ(box->position_at_point(20, 5, 15, 30).line, 0u);
    box->set_font(nullptr);
    box->set_text(L"ab");
    EXPECT_EQ(box->position_at_point(20, 5, 15, 0).column, 0u);
}

TEST(TextBoxPosition, IndexAndPlaceConvertBothWays)
{
    const auto box = make_text_box(L"ab\ncd ef", 45);
    // Lines: "ab" + break, "cd " and "ef".
    ASSERT_EQ(box->line_count(), 3u);
    const struct
    {
        uint32_t index, line, column;
    } cases[] = {{0, 0, 0}, {2, 0, 2}, {3, 1, 0}, {5, 1, 2}, {6, 1, 3}, {7, 2, 1}, {8, 2, 2}};
    for (const auto& c : cases) {
        TextBoxPosition position(box.get());
        position.set_index(c.index);
        EXPECT_EQ(position.m_line, c.line) << c.index;
        EXPECT_EQ(position.m_column, c.column) << c.index;
        position.set_place(c.line, c.column);
        EXPECT_FALSE(position.m_index_valid);
        EXPECT_EQ(position.get_index(), c.index);
    }
    // Past the end: the end.
    TextBoxPosition position(box.get());
    position.set_index(40);
    EXPECT_EQ(position.get_index(), 8u);
    EXPECT_EQ(position.m_line, 2u);
    // A place left behind by a shorter text never reaches past its end.
    box->set_text(L"a");
    position.set_place(2, 2);
    EXPECT_EQ(position.get_index(), 1u);
}

TEST(TextBoxPosition, MovesStepOverLinesAndStopAtTheEnds)
{
    const auto box = make_text_box(L"ab\ncd\n", 1000);
    TextBoxPosition position(box.get());
    std::vector<uint32_t> indices;
    for (int i = 0; i < 8; ++i) {
        position.move_right();
        indices.push_back(position.get_index());
    }
    // The end of the last line, which ends with a break, steps onto the empty line after it.
    EXPECT_EQ(indices, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 6, 6}));
    EXPECT_EQ(position.m_line, 2u);
    indices.clear();
    for (int i = 0; i < 8; ++i) {
        position.move_left();
        indices.push_back(position.get_index());
    }
    EXPECT_EQ(indices, (std::vector<uint32_t>{5, 4, 3, 2, 1, 0, 0, 0}));

    // Without a final break the end of the text is the end.
    box->set_text(L"ab");
    position.set_index(2);
    position.move_right();
    EXPECT_EQ(position.get_index(), 2u);
}

TEST(TextBoxPosition, PixelPositionAndVerticalMoves)
{
    const auto box = make_text_box(L"abc\nde", 1000);
    TextBoxPosition position(box.get());
    position.set_index(2);
    EXPECT_FLOAT_EQ(position.pixel_x(), 19.0f);
    EXPECT_FLOAT_EQ(position.pixel_y(), 0.0f);
    position.set_index(4);
    EXPECT_FLOAT_EQ(position.pixel_x(), 0.0f);

    // With line metrics, lines lie 25 apart and up and down keep the x.
    position.m_metric1 = 4;
    position.m_metric2 = 20;
    position.m_metric3 = 5;
    position.set_index(3);
    EXPECT_FLOAT_EQ(position.pixel_y(), 8.0f);
    position.move_down();
    EXPECT_EQ(position.m_line, 1u);
    EXPECT_EQ(position.m_column, 2u);
    EXPECT_TRUE(position.m_target_x_valid);
    position.move_up();
    EXPECT_EQ(position.m_line, 0u);
    EXPECT_EQ(position.m_column, 3u);

    // Without metrics (as the system leaves them) up and down go to the start.
    TextBoxPosition plain(box.get());
    plain.set_index(5);
    plain.move_up();
    EXPECT_EQ(plain.get_index(), 0u);
    plain.set_index(2);
    plain.move_down();
    EXPECT_EQ(plain.get_index(), 0u);
}
