/*
 * Tests the process-wide Dictionary. It parses text sources into keyed entries with one, two or
 * three forms, picks a form by count, lower-cases keys on lookup, and stops parsing at damaged
 * input. The fixture clears the singleton before and after each test, because entries from one
 * parse persist into the next. Later tests load sources through the resource system, once from a
 * temporary folder and once from the generated resources beside the executable. Each of those
 * tests sets the current ResourceContextManager back to null when it is done.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <set>
#include <string>

#include <boost/filesystem.hpp>

#include "Ucs2Text.h"
#include "kq/base_game/Dictionary.h"
#include "kq/base_game/DictionarySourceResourceContext.h"
#include "kq/file_system/FileSystemManager.h"
#include "kq/file_system_pc/ExecutableFolder.h"
#include "kq/file_system_pc/PCFileSystem.h"
#include "kq/kq/file_system/TemporaryFolder.h"
#include "kq/resource_manager/GameResourceStreamManager.h"
#include "kq/resource_manager/ResourceContextManager.h"

using kq::base_game::Dictionary;
using kq::base_game::DictionarySourceResourceContext;
using kq::base_game::testing::ucs2;
using kq::file_system::FileSystemManager;
using kq::file_system::Url;
using kq::resource_manager::GameResourceStreamManager;
using kq::resource_manager::ResourceContextManager;
using kq::resource_manager::ResourcePathManager;

namespace {

class DictionaryTest : public ::testing::Test
{
protected:
    void SetUp() override { Dictionary::instance().clear(); }
    void TearDown() override { Dictionary::instance().clear(); }

    // Dictionary::parse reads from a wide stream, so the text is wrapped in one.
    static void parse(const std::wstring& text)
    {
        std::wistringstream stream(text);
        Dictionary::instance().parse(stream);
    }

    static std::wstring lookup(const std::string& key, uint32_t count)
    {
        return Dictionary::instance().lookup(key, count);
    }
};

// Lines end in CR LF. The header's brackets set the number of forms: -key- is followed by three
// lines, <key> by two and [key] by one, and <resource_end> ends the source.
const std::wstring plural_source = L"-apple-\r\none apple\r\nfew apples\r\nmany apples\r\n"
                                   L"<pear>\r\none pear\r\npears\r\n"
                                   L"[plum]\r\nplum\r\n"
                                   L"<resource_end>";

} // namespace

TEST_F(DictionaryTest, PluralFormsByCount)
{
    parse(plural_source);
    // Counts 0 and 1 take the first form, 2 to 4 the second of three, and 5 upward the third.
    // Counts 21 and 22 still take the third, so the choice goes by the whole count, not its last
    // digit. Two-form entries use the second form for any count above 1.
    const struct
    {
        uint32_t count;
        const wchar_t* apple;
        const wchar_t* pear;
    } cases[] = {
        {0, L"one apple", L"one pear"},    {1, L"one apple", L"one pear"},    {2, L"few apples", L"pears"},
        {4, L"few apples", L"pears"},      {5, L"many apples", L"pears"},     {11, L"many apples", L"pears"},
        {21, L"many apples", L"pears"},    {22, L"many apples", L"pears"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lookup("apple", c.count), c.apple) << c.count;
        EXPECT_EQ(lookup("pear", c.count), c.pear) << c.count;
        // A one-form entry ignores the count.
        EXPECT_EQ(lookup("plum", c.count), L"plum") << c.count;
    }
}

TEST_F(DictionaryTest, KeysAreLookedUpInLowerCaseAndMissingOnesShowTheKey)
{
    parse(L"-apple-\r\na\r\nb\r\nc\r\n<Upper>\r\nu\r\nv\r\n<resource_end>");
    // APPLE and Apple both lower-case to apple. Count 3 takes the second of its three forms, b.
    EXPECT_EQ(lookup("APPLE", 1), L"a");
    EXPECT_EQ(lookup("Apple", 3), L"b");
    // Stored as written, asked lower-cased: never found.
    EXPECT_EQ(lookup("Upper", 1), L"Upper");
    EXPECT_EQ(lookup("Missing_Key", 7), L"Missing_Key");
    // A missing key comes back widened byte by byte, so byte 0xE9 becomes U+00E9.
    EXPECT_EQ(lookup("caf\xe9", 1), L"caf\u00e9");
}

TEST_F(DictionaryTest, ALaterEntryReplacesAndAnotherSourceAdds)
{
    // This source defines a twice and the second definition wins. The next parse adds b without
    // clearing a.
    parse(L"[a]\r\nfirst\r\n[a]\r\nsecond\r\n<resource_end>");
    parse(L"[b]\r\nother\r\n<resource_end>");
    EXPECT_EQ(lookup("a", 1), L"second");
    EXPECT_EQ(lookup("b", 1), L"other");
}

// A source edited by hand must neither hang the start-up nor crash it.
TEST_F(DictionaryTest, DamagedSourcesEndTheParse)
{
    // In each case the dictionary keeps only what was read before the fault. An over-long line, an
    // entry cut short or a missing end line stops the parse. Empty lines and a bare < header are
    // passed over. An entry whose text is too long is not added at all.
    const struct
    {
        const char* name;
        std::wstring text;
        bool has_a;
        bool has_b;
    } cases[] = {
        {"no end line", L"[a]\r\nx\r\n", true, false},
        {"end line with CR", L"[a]\r\nx\r\n<resource_end>\r\n[b]\r\ny\r\n", true, false},
        {"entry cut short", L"[a]\r\nx\r\n-b-\r\none\r\n", true, false},
        {"empty lines and short headers skipped", L"\r\n\n[a]\r\nx\r\n<\r\n\r\n[b]\r\ny\r\n<resource_end>", true,
         true},
        {"empty stream", L"", false, false},
        {"no line feed at all", L"[a]", false, false},
        {"over-long line", L"[a]\r\nx\r\n[" + std::wstring(Dictionary::max_line_length, L'k') + L"]\r\nz\r\n[b]\r\ny\r\n",
         true, false},
        {"over-long text", L"[b]\r\n" + std::wstring(5000, L'z') + L"\r\n<resource_end>", false, false},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so each case's entries come from its own text alone.
        Dictionary::instance().clear();
        parse(c.text);
        EXPECT_EQ(Dictionary::instance().contains("a"), c.has_a) << c.name;
        EXPECT_EQ(Dictionary::instance().contains("b"), c.has_b) << c.name;
    }
}

TEST_F(DictionaryTest, KeyCharactersWithoutAnEightBitFormBecomeAt)
{
    // The euro sign has no 8-bit form and is stored as @, so the key is found as k@y.
    parse(L"[k\u20ACy]\r\nv\r\n<resource_end>");
    EXPECT_EQ(lookup("k@y", 1), L"v");
}

TEST(DictionarySourceName, OnlyABareFileNameIsTaken)
{
    // An empty value, a value with a separator, or a parent or current-folder name falls back to
    // resources.dictionary. Only a plain file name is used as given.
    const struct
    {
        const char* value;
        const char* expected;
    } cases[] = {
        {"other.dictionary", "other.dictionary"},
        {"", "resources.dictionary"},
        {"../config.dat", "resources.dictionary"},
        {"/etc/passwd", "resources.dictionary"},
        {"sub/file", "resources.dictionary"},
        {"..\\x", "resources.dictionary"},
        {"..", "resources.dictionary"},
        {".", "resources.dictionary"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kq::base_game::dictionary_source_name(c.value), c.expected) << c.value;
    }
}

TEST_F(DictionaryTest, TheSourceIsReadAsUcs2OnEveryRequest)
{
    kq::test::TemporaryFolder folder;
    // The source folder is a temporary one reached through the file scheme. Making this manager
    // current lets load_dictionary_source find the context.
    FileSystemManager::instance().register_file_system(L"file", std::make_shared<kq::file_system_pc::PCFileSystem>());
    ResourcePathManager paths;
    paths.folders()["rt_dictionary_source"] = Url(L"file://" + folder.path());
    auto streams = std::make_shared<GameResourceStreamManager>(paths);
    auto manager = std::make_shared<ResourceContextManager>(streams);
    auto context = std::make_shared<DictionarySourceResourceContext>(streams);
    manager->contexts()["rt_dictionary_source"] = context;
    ResourceContextManager::set_current(manager);

    // This is a two-form entry: count 1 gives the first line and count 9 the second. The header's
    // é is found under item_@.
    folder.write(L"d.dictionary", ucs2(L"<item_\u00e9>\r\n\u0161ing\r\n\u20AC\r\n<resource_end>"));
    kq::base_game::load_dictionary_source("d.dictionary");
    EXPECT_EQ(lookup("item_@", 1), L"\u0161ing");
    EXPECT_EQ(lookup("item_@", 9), L"\u20AC");

    // Rewriting the file and loading again replaces the entry. The context keeps no cached copy,
    // so each load reads the file anew.
    folder.write(L"d.dictionary", ucs2(L"[item_@]\r\nagain\r\n<resource_end>"));
    kq::base_game::load_dictionary_source("d.dictionary");
    EXPECT_EQ(lookup("item_@", 9), L"again");
    EXPECT_FALSE(context->is_cached(kq::resource_manager::ResourceID("rt_dictionary_source", "d.dictionary", 0)));

    // A missing source adds nothing.
    kq::base_game::load_dictionary_source("missing.dictionary");
    // Reset to null, so later tests start with no current manager.
    ResourceContextManager::set_current(nullptr);
}

// The generated source beside the test programs, read the way the program reads it.
TEST_F(DictionaryTest, TheGeneratedSourceParsesWhole)
{
    const std::wstring exe = kq::file_system_pc::executable_folder();
    FileSystemManager::instance().register_file_system(L"file", std::make_shared<kq::file_system_pc::PCFileSystem>());
    kq::test::TemporaryFolder user;
    ResourcePathManager paths;
    // Reads resources.dictionary from the default data folders under the executable's folder, with
    // an empty temporary user folder.
    paths.add_default_folders(exe, user.path() + L"user");
    auto streams = std::make_shared<GameResourceStreamManager>(paths);
    auto manager = std::make_shared<ResourceContextManager>(streams);
    manager->contexts()["rt_dictionary_source"] = std::make_shared<DictionarySourceResourceContext>(streams);
    ResourceContextManager::set_current(manager);
    kq::base_game::load_dictionary_source("resources.dictionary");
    ResourceContextManager::set_current(nullptr);

    // Five sample entries, the four lines of the unsaved-progress notice (the 4u after the 22u),
    // the differences levels' things and the paintings' 42 items in two forms,
    // the Terminal's 43 items and its ticket pieces in three; nine things of both the differences
    // levels and the Terminal have one entry; three of the photos' objects are named nowhere else;
    // LA1, London and the pictures add 56 things not named before, the Colombia and coast scenes
    // 106 more (twelve of their 118 were named already), the Garage, Underwater and Yacht scenes
    // 61 more (27 of their 88 were named already), the Castle, Forest and Malta scenes 102 more;
    // three notices tell of saves set aside.
    EXPECT_EQ(Dictionary::instance().entries().size(), 22u + 4u + 42u + 44u - 9u + 3u + 56u + 106u + 61u + 102u + 3u);
    EXPECT_EQ(lookup("switcher", 1), L"switcher");
    EXPECT_EQ(lookup("unsaved_progress_title", 1), L"Your progress was not saved");
    EXPECT_EQ(lookup("number", 2), L"numbers");
    EXPECT_EQ(lookup("weight", 5), L"weights");
    EXPECT_EQ(lookup("walkie-talkie", 3), L"walkie-talkies");
    EXPECT_EQ(lookup("stand_in_done", 1), L"Done button");
    EXPECT_EQ(lookup("notice_profile_reset", 1), L"A saved game could not be read; that player starts anew.");
    EXPECT_EQ(lookup("cup", 2), L"cups");
    EXPECT_EQ(lookup("piece", 1), L"piece");
    EXPECT_EQ(lookup("piece", 3), L"pieces");
    EXPECT_EQ(lookup("piece", 7), L"pieces");
    EXPECT_EQ(lookup("DEMO_DOOR", 2), L"doors");
    EXPECT_EQ(lookup("goblet", 2), L"goblets");
    EXPECT_EQ(lookup("fish", 2), L"fish");
    EXPECT_EQ(lookup("coffee cup", 1), L"coffee cup");
    EXPECT_EQ(lookup("walkie-talkie", 2), L"walkie-talkies");
    EXPECT_EQ(lookup("piece of ticket", 3), L"pieces of ticket");
    EXPECT_EQ(lookup("piece of ticket", 5), L"pieces of ticket");
    for (const auto& [key, kind] : std::vector<std::pair<std::string, int>>{
             {"piece", 2}, {"stand_in_done", 2}, {"cup", 2}, {"globe", 1}, {"walkie-talkie", 1}}) {
        // The entries are copied into a local, so found and end() come from the same map.
        const auto entries = Dictionary::instance().entries();
        const auto found = entries.find(key);
        ASSERT_NE(found, entries.end()) << key;
        EXPECT_EQ(found->second.m_kind, kind) << key;
    }
    // No form may keep a CR, which shows every CR LF line end is stripped whole.
    for (const auto& entry : Dictionary::instance().entries()) {
        EXPECT_TRUE(entry.second.m_kind == 1 || entry.second.m_kind == 2) << entry.first;
        EXPECT_EQ(entry.second.m_form1.find(L'\r'), std::wstring::npos) << entry.first;
        EXPECT_EQ(entry.second.m_form3.find(L'\r'), std::wstring::npos) << entry.first;
    }
    // The end line carries no line end of its own.
    std::ifstream file(kq::system_tools::to_utf8(exe + L"data/en_rd/resources/resources.dictionary"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The end line in little-endian UCS-2: 14 characters, each followed by a zero byte, 28 bytes
    // in all.
    const std::string end_line("<\0r\0e\0s\0o\0u\0r\0c\0e\0_\0e\0n\0d\0>\0", 28);
    ASSERT_GE(bytes.size(), end_line.size());
    EXPECT_EQ(bytes.substr(bytes.size() - end_line.size()), end_line);
    // The four bytes before it are CR LF in the same encoding, so the last entry line still ends
    // normally.
    EXPECT_EQ(bytes.substr(bytes.size() - end_line.size() - 4, 4), std::string("\r\0\n\0", 4));
}
