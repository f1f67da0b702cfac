/*
 * Tests Parameter, a named node holding its value as text with an ordered list of children,
 * together with ParameterCursor and ParameterScope, which walk such a tree and read it. The checks
 * cover how numbers and booleans become text and read back, and they run once under the process
 * locale and once under a global locale that uses a decimal comma. They also cover how named and
 * indexed readers pick among duplicate and missing children, and how a tree survives each archive
 * kind. The last test damages a binary archive's child count and expects an archive_exception
 * while memory is held within a margin.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <locale>
#include <memory>
#include <sstream>
#include <string>

#include <boost/archive/archive_exception.hpp>

#include "kq/base_game/Parameter.h"
#include "kq/base_game/ParameterCursor.h"
#include "kq/base_game/ParameterScope.h"
#include "kq/kq/base_game/GlobalLocaleGuard.h"
#include "kq/kq/mathematics/ArchiveRoundTrip.h"
#include "kq/resource_manager/BinaryInputArchive.h"
#include "support/AddressSpaceMargin.h"

using kq::base_game::Parameter;
using kq::base_game::ParameterCursor;
using kq::base_game::ParameterScope;
using kq_test::all_archive_kinds;
using kq_test::archive_kind_name;

namespace {

// A decimal comma and thousands grouping: what a user's locale could bring.
class CommaNumpunct : public std::numpunct<char>
{
protected:
    // Swapping the point and the separator makes 0.5 print as 0,5 and groups 1234567 as 1.234.567
    // under this locale, so any formatting or parsing that consults the global locale would miss
    // the expected texts.
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// Pairs a float with the exact text Parameter stores for it: six significant digits, so 12 loses
// its point and 1234567 and 0.00001 take exponent form.
struct FloatCase
{
    float value;
    const char* text;
};

constexpr FloatCase float_cases[] = {
    {0.5f, "0.5"}, {12.0f, "12"}, {1234567.0f, "1.23457e+06"}, {0.00001f, "1e-05"}, {-3.25f, "-3.25"},
};

// Checks both directions for every case: the constructor's text must match exactly, and
// float_from_text must agree with std::stof on the same text within float tolerance. Integers are
// stored in full, so 1234567 keeps all seven digits, unlike the float case.
void expect_float_forms()
{
    for (const auto& c : float_cases) {
        EXPECT_EQ(Parameter("f", c.value).m_value, c.text) << c.text;
        EXPECT_FLOAT_EQ(Parameter::float_from_text(c.text), std::stof(c.text)) << c.text;
    }
    EXPECT_EQ(Parameter("i", 1234567).m_value, "1234567");
    EXPECT_EQ(Parameter("i", -3).m_value, "-3");
}

// root: a=1, group{x="first", x="second", flag=true}, list{"p","q"}
std::shared_ptr<Parameter> sample_tree()
{
    auto root = std::make_shared<Parameter>("state");
    ParameterCursor cursor(root);
    cursor.add_int_child("a", 1);
    // open_string_child adds the child and moves the cursor into it, so the next four adds land
    // under group until close returns to the root.
    cursor.open_string_child("group", "g");
    cursor.add_string_child("x", "first");
    cursor.add_string_child("x", "second");
    cursor.add_bool_child("flag", true);
    cursor.add_float_child("speed", 2.5f);
    cursor.close();
    // An empty value is still a child. Its items are read back by index in CursorWritesAndReads.
    cursor.open_string_child("list", "");
    cursor.add_string_child("item", "p");
    cursor.add_string_child("item", "q");
    cursor.close();
    return root;
}

// Recurses in child order, so two trees match only if names, values and the order of duplicate
// names all agree. The ASSERT returns from this level before the loop could index past the shorter
// child list.
void expect_same_tree(const Parameter& a, const Parameter& b)
{
    EXPECT_EQ(a.m_name, b.m_name);
    EXPECT_EQ(a.m_value, b.m_value);
    ASSERT_EQ(a.m_parameters.size(), b.m_parameters.size()) << a.m_name;
    for (size_t i = 0; i < a.m_parameters.size(); ++i) {
        expect_same_tree(*a.m_parameters[i], *b.m_parameters[i]);
    }
}

} // namespace

TEST(ParameterTest, TextFormsOfValues)
{
    expect_float_forms();
    EXPECT_EQ(Parameter("b", true).m_value, "true");
    EXPECT_EQ(Parameter("b", false).m_value, "false");
    EXPECT_EQ(Parameter("s", "text").m_value, "text");
    EXPECT_EQ(Parameter("n").m_value, "");
    // Six significant digits: integers up to 999999 survive, larger ones round.
    EXPECT_EQ(Parameter::float_from_text(Parameter("f", 999999.0f).m_value), 999999.0f);
    // 1234567 is stored as 1.23457e+06, which reads back as 1234570.
    EXPECT_EQ(Parameter::float_from_text(Parameter("f", 1234567.0f).m_value), 1234570.0f);
}

TEST(ParameterTest, TextFormsIgnoreTheGlobalLocale)
{
    // The same expectations must hold with a comma-decimal global locale in force, so Parameter's
    // text forms cannot depend on it.
    kq::test::GlobalLocaleGuard guard(std::locale(std::locale::classic(), new CommaNumpunct));
    expect_float_forms();
}

TEST(ParameterTest, FloatTextsOutOfRangeOrNotFiniteReadAsZero)
{
    const struct
    {
        const char* text;
        float expected;
    } cases[] = {
        {"2.5x", 2.5f}, {"x", 0.0f},    {"", 0.0f},     {"nan", 0.0f},  {"inf", 0.0f},
        {"-inf", 0.0f}, {"1e39", 0.0f}, {"-1e39", 0.0f}, {"1e400", 0.0f}, {"3.4e38", 3.4e38f},
    };
    // Trailing junk keeps the number before it (2.5x reads 2.5). Texts with no number, non-finite
    // values and magnitudes past float's range, such as 1e39 and 1e400, all read 0, while 3.4e38,
    // just inside the range, reads as itself.
    for (const auto& c : cases) {
        EXPECT_EQ(Parameter::float_from_text(c.text), c.expected) << c.text;
    }
}

TEST(ParameterTest, CursorWritesAndReads)
{
    auto root = sample_tree();
    ParameterCursor cursor(root);
    EXPECT_EQ(cursor.child_int("a"), 1);
    {
        // by_name enters the named child for the scope's lifetime. depth counts the root as 1, so
        // it is 2 inside group and 1 again once the block ends.
        auto group = ParameterScope::by_name(cursor, "group");
        EXPECT_EQ(group.value(), "g");
        EXPECT_EQ(cursor.depth(), 2u);
        // Duplicate names: the first wins for every named reader.
        EXPECT_EQ(cursor.child_string("x"), "first");
        EXPECT_EQ(cursor.current()->find_child("x")->m_value, "first");
        EXPECT_TRUE(cursor.child_bool("flag"));
        EXPECT_FLOAT_EQ(cursor.child_float("speed"), 2.5f);
    }
    EXPECT_EQ(cursor.depth(), 1u);
    {
        auto list = ParameterScope::by_name(cursor, "list");
        std::string joined;
        for (size_t i = 0; i < list.node()->m_parameters.size(); ++i) {
            // Each by_index scope enters the i-th child of list and leaves it when the iteration
            // ends, so every index is taken from list and not from the previous item.
            auto item = ParameterScope::by_index(cursor, i);
            joined += item.value();
        }
        EXPECT_EQ(joined, "pq");
        EXPECT_EQ(cursor.child_string_at(1), "q");
    }
    // With every scope closed, the cursor is back on the root it began on.
    EXPECT_EQ(cursor.current(), root);
}

TEST(ParameterTest, OpenAndCloseLeaveTheChildAndReturnToTheParent)
{
    auto root = std::make_shared<Parameter>("r");
    ParameterCursor cursor(root);
    // The int is stored as the text -3, and the cursor moves into the new child until close.
    cursor.open_int_child("count", -3);
    EXPECT_EQ(cursor.current()->m_name, "count");
    cursor.close();
    EXPECT_EQ(cursor.current(), root);
    ASSERT_EQ(root->m_parameters.size(), 1u);
    EXPECT_EQ(root->m_parameters[0]->m_name, "count");
    EXPECT_EQ(root->m_parameters[0]->m_value, "-3");
    // Closing at the root keeps the root.
    cursor.close();
    EXPECT_EQ(cursor.current(), root);
}

TEST(ParameterTest, BoolIsTrueOnlyForTheExactText)
{
    // Case, surrounding spaces, 1 and yes all read false: only the exact lowercase text counts.
    for (const char* text : {"True", "TRUE", "1", "true ", " true", "", "yes"}) {
        auto root = std::make_shared<Parameter>("r");
        root->m_parameters.push_back(std::make_shared<Parameter>("b", std::string(text)));
        EXPECT_FALSE(ParameterCursor(root).child_bool("b")) << '"' << text << '"';
    }
    auto root = std::make_shared<Parameter>("r");
    root->m_parameters.push_back(std::make_shared<Parameter>("b", "true"));
    EXPECT_TRUE(ParameterCursor(root).child_bool("b"));
}

TEST(ParameterTest, IntegersReadTheAtoiWay)
{
    auto root = std::make_shared<Parameter>("r");
    // 7.9 reads as 7: the integer reader takes the leading digits and stops at the point.
    root->m_parameters.push_back(std::make_shared<Parameter>("i", "7.9"));
    EXPECT_EQ(ParameterCursor(root).child_int("i"), 7);
}

// An older or edited profile lacks children its reader asks for.
TEST(ParameterTest, MissingChildrenReadEmpty)
{
    auto root = sample_tree();
    ParameterCursor cursor(root);
    EXPECT_EQ(cursor.child_string("missing"), "");
    EXPECT_FALSE(cursor.child_bool("missing"));
    EXPECT_EQ(cursor.child_float("missing"), 0.0f);
    EXPECT_EQ(cursor.child_int("missing"), 0);
    EXPECT_EQ(cursor.child_string_at(99), "");
    {
        // A scope on a missing name does not fail. It enters an empty node, reads under it give
        // empty defaults, and a further by_index still raises depth to 3.
        auto absent = ParameterScope::by_name(cursor, "missing");
        EXPECT_EQ(absent.value(), "");
        EXPECT_TRUE(absent.node()->m_parameters.empty());
        EXPECT_EQ(cursor.child_string("x"), "");
        auto deeper = ParameterScope::by_index(cursor, 0);
        EXPECT_EQ(deeper.value(), "");
        EXPECT_EQ(cursor.depth(), 3u);
    }
    EXPECT_EQ(cursor.current(), root);
    // Nothing was added to the tree by reading it.
    EXPECT_EQ(root->m_parameters.size(), 3u);
}

TEST(ParameterTest, RoundTripsThroughEveryArchive)
{
    const auto root = sample_tree();
    // Each kind saves the sample tree and loads it into a fresh pointer. Duplicate x children,
    // their order and the empty list value must all come back.
    for (auto kind : all_archive_kinds) {
        SCOPED_TRACE(archive_kind_name(kind));
        std::shared_ptr<Parameter> loaded;
        kq_test::load_archive(kq_test::save_archive(root, kind), kind, loaded);
        ASSERT_TRUE(loaded);
        expect_same_tree(*root, *loaded);
    }
}

// A stored child count never sizes an allocation: a damaged count fails when
// the data runs out.
TEST(ParameterTest, DamagedChildCountFailsWhenTheDataRunsOut)
{
    auto root = std::make_shared<Parameter>("root", "VALUE");
    root->m_parameters.push_back(std::make_shared<Parameter>("c", 1));
    // The binary form is patched in place, and the offset is found by searching the saved bytes,
    // not computed.
    std::string data = kq_test::save_archive(*root, kq_test::ArchiveKind::binary);
    // The root's child count is the first 64-bit 1 after its value text.
    const std::string one("\x01\0\0\0\0\0\0\0", 8);
    // Searching from VALUE skips any matching eight bytes in the archive header before the root's
    // data.
    const size_t at = data.find(one, data.find("VALUE"));
    ASSERT_NE(at, std::string::npos);
    // 20,000,000 children: reserved up front they would take 320 MB.
    data.replace(at, 8, std::string("\x00\x2d\x31\x01\x00\x00\x00\x00", 8));
    std::istringstream stream(data, std::ios::binary);
    // Read by value: the serialisation library never frees an object whose
    // body fails half-read through a pointer.
    Parameter loaded;
    // 64u << 20 is 64 MiB, a fifth of the 320 MB the damaged count would reserve up front, so the
    // read has to fail because the data runs out, not because it sized an allocation.
    const kq::test::AddressSpaceMargin margin(64u << 20);
    EXPECT_THROW(
        {
            kq::resource_manager::BinaryInputArchive archive(stream);
            archive >> boost::serialization::make_nvp("_this", loaded);
        },
        boost::archive::archive_exception);
}
