/*
 * Checks how TypedTextFilter::units turns UTF-8 text into 16-bit units, keeping each character one
 * unit can hold and dropping any that would need two, as well as the five controls that arrive as
 * keys. The second test shows how the held modifiers decide whether anything is typed at all. Both
 * tests run tables of cases through the same static call.
 */
#include <gtest/gtest.h>

#include "kq/user_interface_pc/TypedTextFilter.h"

using kq::input_system_pc::BaseKeyStateSource;
using kq::user_interface_pc::TypedTextFilter;
using Units = std::vector<uint16_t>;

TEST(TypedTextFilter, PassesUnitsBelowTheSupplementaryPlanesLessTheKeys)
{
    // Default-constructed modifiers hold nothing, so only the text decides.
    const BaseKeyStateSource::Modifiers none;
    struct TextCase
    {
        const char* utf8;
        Units units;
    };
    // Each case pairs UTF-8 input with the units expected; the last-but-one rows show the dropped
    // controls are only backspace, tab, line feed, carriage return and escape, while other
    // controls and DEL pass.
    const TextCase cases[] = {
        {"a", {'a'}},
        {"@{", {'@', '{'}},
        {"\xE2\x82\xAC", {0x20AC}},                           // euro sign
        {"\xC3\xA9\xC3\x9F", {0xE9, 0xDF}},                   // e acute, sharp s
        {"\xEF\xBF\xBF", {0xFFFF}},                           // the last one unit holds
        {"x\xF0\x9F\x98\x80y", {'x', 'y'}},                   // an emoji is dropped, its neighbours stay
        {"\xF4\x8F\xBF\xBF", {}},                             // U+10FFFF
        {"\b\t\n\r\x1B", {}},                                 // keys, not characters
        {"\x01 \x7F", {0x01, ' ', 0x7F}},                     // other controls are not the filter's business
        {"", {}},
    };
    for (const TextCase& c : cases) {
        // The UTF-8 input is streamed on failure to name the case.
        EXPECT_EQ(TypedTextFilter::units(c.utf8, none), c.units) << c.utf8;
    }
}

TEST(TypedTextFilter, CtrlAndLeftAltTypeNothingButAltGrTypes)
{
    struct ModifierCase
    {
        bool control;
        bool left_alt;
        bool alt_gr;
        bool types;
    };
    // Control or left Alt held alone or together blocks typing, while AltGr types even with
    // control also held, since AltGr can arrive as control plus right Alt.
    const ModifierCase cases[] = {
        {false, false, false, true}, {true, false, false, false}, {false, true, false, false},
        {true, true, false, false},  {false, false, true, true},  {true, false, true, true}, // AltGr as Ctrl + right Alt
    };
    for (const ModifierCase& c : cases) {
        BaseKeyStateSource::Modifiers held;
        held.control = c.control;
        held.left_alt = c.left_alt;
        held.alt_gr = c.alt_gr;
        // A typing case gives the one unit of "@", a blocked one gives none.
        EXPECT_EQ(TypedTextFilter::units("@", held), c.types ? Units{'@'} : Units{})
            << "control " << c.control << " left alt " << c.left_alt << " AltGr " << c.alt_gr;
    }
}
