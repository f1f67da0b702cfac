/*
 * Tests ucs2_conversion, a codecvt<wchar_t, char> facet that stores each wide character as two
 * bytes, low byte first. facet() installs one instance in a static locale and calls it only
 * through the standard public members. Row tables drive in and out with tight output room. Round
 * trips through wofstream and wifstream check whole files, including one with an odd trailing
 * byte.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <locale>
#include <string>

#include "kq/input_output/unicode/ucs2_conversion.h"

using kq::input_output::unicode::ucs2_conversion;
using Codecvt = std::codecvt<wchar_t, char, std::mbstate_t>;

namespace {

// Values above 127 become negative chars but keep their bit pattern.
std::string bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values) {
        out.push_back(static_cast<char>(v));
    }
    return out;
}

// The facet as a stream sees it: owned by a locale, reached through its public interface.
const Codecvt& facet()
{
    // Static, so the locale and its facet are built once and shared by every test that calls
    // facet().
    static const std::locale locale(std::locale::classic(), new ucs2_conversion);
    return std::use_facet<Codecvt>(locale);
}

std::string temporary_path(const char* name)
{
    // The process id keeps test processes running at the same time from sharing a file.
    return ::testing::TempDir() + "kq_ucs2_" + std::to_string(getpid()) + "_" + name;
}

// Expected on-disk form: L'A' becomes 0x41 0x00, and bits above 16 are dropped.
std::string encode(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text) {
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>((c >> 8) & 0xFF));
    }
    return out;
}

} // namespace

TEST(ucs2_conversion, BytesToCharacters)
{
    struct Row
    {
        const char* name;
        std::string input;
        size_t room;
        std::wstring expected;
        Codecvt::result result;
        size_t consumed;
    };
    // in converts whole byte pairs until fewer than two bytes or no output room remain, and still
    // returns ok when bytes are left over. For example, three bytes with room 8 give L"A" and
    // consume 2. Only a lone byte with nothing converted gives partial.
    const Row rows[] = {
        {"two characters", bytes({0x41, 0x00, 0x42, 0x00}), 8, L"AB", Codecvt::ok, 4},
        {"byte-order mark is a character", bytes({0xFF, 0xFE, 0x41, 0x00}), 8, L"\uFEFFA", Codecvt::ok, 4},
        {"low byte first", bytes({0xE9, 0x00, 0x2D, 0x4E, 0xFF, 0xFF}), 8, L"\u00E9\u4E2D\uFFFF", Codecvt::ok, 6},
        {"surrogates pass unchanged", bytes({0x3D, 0xD8}), 8, std::wstring(1, wchar_t(0xD83D)), Codecvt::ok, 2},
        {"odd trailing byte stays", bytes({0x41, 0x00, 0x42}), 8, L"A", Codecvt::ok, 2},
        {"lone byte is partial", bytes({0x42}), 8, L"", Codecvt::partial, 0},
        {"no input", "", 8, L"", Codecvt::ok, 0},
        {"output full after one", bytes({0x41, 0x00, 0x42, 0x00}), 1, L"A", Codecvt::ok, 2},
        {"no room at all", bytes({0x41, 0x00}), 0, L"", Codecvt::ok, 0},
    };
    for (const Row& row : rows) {
        std::mbstate_t state{};
        wchar_t out[8] = {};
        const char* from_next = nullptr;
        wchar_t* to_next = nullptr;
        // from_next and to_next come back pointing just past the last pair read and the last
        // character written.
        const Codecvt::result r = facet().in(state, row.input.data(), row.input.data() + row.input.size(), from_next,
                                             out, out + row.room, to_next);
        EXPECT_EQ(r, row.result) << row.name;
        EXPECT_EQ(static_cast<size_t>(from_next - row.input.data()), row.consumed) << row.name;
        EXPECT_EQ(std::wstring(out, to_next), row.expected) << row.name;
    }
}

TEST(ucs2_conversion, CharactersToBytes)
{
    struct Row
    {
        const char* name;
        std::wstring input;
        size_t room;
        std::string expected;
        Codecvt::result result;
        size_t consumed;
    };
    // 0x1F600 masked to 16 bits is 0xF600, written as 0x00 then 0xF6. With no room for a whole
    // pair, out converts nothing more and returns partial.
    const Row rows[] = {
        {"two characters", L"AB", 8, bytes({0x41, 0x00, 0x42, 0x00}), Codecvt::ok, 2},
        {"low byte first", L"\u20AC\u00E9", 8, bytes({0xAC, 0x20, 0xE9, 0x00}), Codecvt::ok, 2},
        {"above U+FFFF loses its upper bits", std::wstring(1, wchar_t(0x1F600)), 8, bytes({0x00, 0xF6}), Codecvt::ok,
         1},
        // Room for one and a half characters: the rest waits for the next call.
        {"output full", L"AB", 3, bytes({0x41, 0x00}), Codecvt::partial, 1},
        {"no room for a pair", L"A", 1, "", Codecvt::partial, 0},
        {"no input", L"", 8, "", Codecvt::ok, 0},
    };
    for (const Row& row : rows) {
        std::mbstate_t state{};
        char out[8] = {};
        const wchar_t* from_next = nullptr;
        char* to_next = nullptr;
        const Codecvt::result r = facet().out(state, row.input.data(), row.input.data() + row.input.size(),
                                              from_next, out, out + row.room, to_next);
        EXPECT_EQ(r, row.result) << row.name;
        EXPECT_EQ(static_cast<size_t>(from_next - row.input.data()), row.consumed) << row.name;
        EXPECT_EQ(std::string(out, to_next), row.expected) << row.name;
    }
}

TEST(ucs2_conversion, FixedWidthOfTwoBytes)
{
    // encoding() of 2 declares a fixed two bytes per character, and max_length agrees.
    // always_noconv being false makes streams call in and out.
    EXPECT_EQ(facet().encoding(), 2);
    EXPECT_EQ(facet().max_length(), 2);
    EXPECT_FALSE(facet().always_noconv());

    std::mbstate_t state{};
    const std::string input = bytes({0x41, 0x00, 0x42, 0x00, 0x43});
    // The expected values are the smaller of max and the bytes available: 5 for max 100 and 3 for
    // max 3.
    EXPECT_EQ(facet().length(state, input.data(), input.data() + input.size(), 100), 5);
    EXPECT_EQ(facet().length(state, input.data(), input.data() + input.size(), 3), 3);

    char buffer[4];
    char* next = nullptr;
    // There is no shift state, so unshift writes nothing, returns noconv and leaves next at
    // buffer.
    EXPECT_EQ(facet().unshift(state, buffer, buffer + 4, next), Codecvt::noconv);
    EXPECT_EQ(next, buffer);
}

TEST(ucs2_conversion, LongTextThroughWideFileStreams)
{
    // Many buffers' worth of text with Latin, Cyrillic, CJK and symbol characters.
    std::wstring text;
    const std::wstring pieces[] = {L"Hi\u00e9", L" ", L"\u0416\u0443\u043a", L"\u4e2d\u6587", L"\u20ac\n",
                                   L"\uFFFD", L"line\r\n", L"\u00ff\u0100"};
    // Pieces and counters are appended until at least 20011 characters are present, which spans
    // many stream buffers, so conversion crosses buffer boundaries.
    for (int i = 0; text.size() < 20011; ++i) {
        text += pieces[i % 8];
        text += std::to_wstring(i);
    }
    const std::string path = temporary_path("long.txt");
    const std::locale ucs2(std::locale::classic(), new ucs2_conversion);
    {
        std::wofstream out;
        out.imbue(ucs2);
        // imbue comes before open so the file buffer converts from the first byte. Binary mode
        // keeps "\r\n" as written.
        out.open(path, std::ios::binary);
        ASSERT_TRUE(out.is_open());
        out << text;
        out.close();
        EXPECT_FALSE(out.fail());
    }
    {
        std::ifstream raw(path, std::ios::binary);
        const std::string stored((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
        // Exactly twice the character count shows that no byte-order mark or newline translation
        // was added.
        ASSERT_EQ(stored.size(), text.size() * 2);
        EXPECT_TRUE(stored == encode(text));
        EXPECT_EQ(stored.substr(0, 6), bytes({0x48, 0x00, 0x69, 0x00, 0xE9, 0x00}));
    }
    {
        std::wifstream in;
        in.imbue(ucs2);
        in.open(path, std::ios::binary);
        ASSERT_TRUE(in.is_open());
        const std::wstring read((std::istreambuf_iterator<wchar_t>(in)), std::istreambuf_iterator<wchar_t>());
        EXPECT_EQ(read.size(), text.size());
        EXPECT_TRUE(read == text);
    }
    std::remove(path.c_str());
}

TEST(ucs2_conversion, OddTrailingByteIsNotRead)
{
    const std::string path = temporary_path("odd.txt");
    {
        std::ofstream raw(path, std::ios::binary);
        // Five bytes: two whole characters and one byte left over.
        raw << bytes({0x41, 0x00, 0xE9, 0x00, 0x42});
    }
    std::wifstream in;
    in.imbue(std::locale(std::locale::classic(), new ucs2_conversion));
    in.open(path, std::ios::binary);
    std::wstring read;
    wchar_t c;
    // get stops after U+00E9 because the single trailing byte never forms a character.
    while (in.get(c)) {
        read.push_back(c);
    }
    EXPECT_EQ(read, L"A\u00e9");
    std::remove(path.c_str());
}
