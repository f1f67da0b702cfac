/*
 * Tests OptionsFile's parsing, its read cap, saving, typed parameters with defaults, locale
 * independence and the resource-lock rule. It then tests the on-disk path through the options
 * cache, where a default copy in the executable's folder may replace the user's file. The parse
 * and saved helpers go through in-memory streams. The OptionsOnDisk fixture registers a file
 * system, two folders and the options context. It resets the options cache around each test so
 * sets loaded earlier carry nothing into later tests or cases.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <locale>
#include <memory>
#include <sstream>
#include <string>

#include <boost/filesystem.hpp>

#include "kq/Exception.h"
#include "kq/base_game/OptionsBoolParameter.h"
#include "kq/base_game/OptionsCache.h"
#include "kq/base_game/OptionsFile.h"
#include "kq/base_game/OptionsFloatParameter.h"
#include "kq/base_game/OptionsResourceContext.h"
#include "kq/base_game/OptionsStringParameter.h"
#include "kq/file_system/FileSystemManager.h"
#include "kq/file_system_pc/PCFileSystem.h"
#include "kq/kq/base_game/ClaimingStreamBuffer.h"
#include "kq/kq/base_game/GlobalLocaleGuard.h"
#include "kq/kq/file_system/TemporaryFolder.h"
#include "kq/resource_manager/GameResourceStreamManager.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/resource_manager/ResourceLock.h"

using kq::base_game::OptionsFile;
using kq::base_game::OptionsResourceContext;
using kq::file_system::FileSystemManager;
using kq::file_system::Url;
using kq::resource_manager::GameResourceStreamManager;
using kq::resource_manager::ResourceContextManager;
using kq::resource_manager::ResourcePathManager;

namespace {

// Returns raw_values, the key to text map as read, before any typed parameter is asked for.
std::map<std::string, std::string> parse(const std::string& text)
{
    OptionsFile file;
    std::istringstream stream(text);
    file.load(stream);
    return file.raw_values();
}

std::string saved(OptionsFile& file)
{
    std::ostringstream stream;
    file.save(stream);
    return stream.str();
}

} // namespace

TEST(OptionsFileTest, ParsesWordsSplitAtTheFirstEquals)
{
    using Values = std::map<std::string, std::string>;
    // Text splits at whitespace into words, and each word splits at its first '='. So "a=x y"
    // gives a=x plus y=y, since a word without '=' becomes both key and value, and a repeated key
    // keeps its last value.
    const struct
    {
        const char* name;
        std::string text;
        Values expected;
    } cases[] = {
        {"plain", "a=1\nb=2\n", {{"a", "1"}, {"b", "2"}}},
        {"further equals in the value", "a=b=c\n", {{"a", "b=c"}}},
        {"CR LF", "a=1\r\nb=2\r\n", {{"a", "1"}, {"b", "2"}}},
        {"blank lines", "\n\na=1\n\n\nb=2\n\n", {{"a", "1"}, {"b", "2"}}},
        {"no final newline", "a=1\nb=2", {{"a", "1"}, {"b", "2"}}},
        {"a value with spaces splits into words", "a=x y\n", {{"a", "x"}, {"y", "y"}}},
        {"a word without equals is its own value", "lonely\n", {{"lonely", "lonely"}}},
        {"empty key and value", "=\n", {{"", ""}}},
        {"a later key replaces", "a=1 a=2", {{"a", "2"}}},
        {"empty", "", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse(c.text), c.expected) << c.name;
    }
}

// A source claiming no size (a device) or growing while read: no more than
// one byte past the cap is read, and what was read is not taken.
TEST(OptionsFileTest, NoReadGoesPastTheCapAndALargerSourceAddsNothing)
{
    const struct
    {
        const char* name;
        uint64_t given;
        bool taken;
    } cases[] = {
        {"at the cap", OptionsFile::max_file_size, true},
        {"past the cap", OptionsFile::max_file_size + 100000u, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The source hands out c.given bytes while claiming a size of 0. At the cap the whole run
        // is one word without '=', so exactly one value is taken.
        kq::test::ClaimingStreamBuffer source(0, c.given, 'a');
        std::istream in(&source);
        OptionsFile file;
        file.load(in);
        // Reading one byte past the cap is how a larger source is noticed; everything read from it
        // is then dropped.
        EXPECT_LE(source.bytes_given(), OptionsFile::max_file_size + 1);
        EXPECT_EQ(file.raw_values().size(), c.taken ? 1u : 0u);
    }
}

TEST(OptionsFileTest, WritesSortedLinesWithTypedValues)
{
    OptionsFile file;
    std::istringstream stream("z=old\nkeep=as is\nb=2\n");
    file.load(stream);
    file.float_parameter("b", 0.0f)->m_value = 0.25f;
    file.bool_parameter("a", true);
    file.string_parameter("m", "text");
    // Keys are written sorted. Unasked raw values are written as read, so "keep=as is" returns as
    // keep=as and is=is. Typed values are written in their own form: 0.25 for the float, true for
    // the bool.
    EXPECT_EQ(saved(file), "a=true\nb=0.25\nis=is\nkeep=as\nm=text\nz=old\n");
}

TEST(OptionsFileTest, TheFirstDefaultWinsAndTheFileBeatsTheDefault)
{
    OptionsFile file;
    std::istringstream stream("volume=0.5\nflag=TRUE\n");
    file.load(stream);
    // The file's 0.5 beats the default 1.0. For the absent "other", the first default 3 stays and
    // later defaults 7 and 9 are ignored. The same parameter pointer comes back each time.
    EXPECT_EQ(file.float_parameter("volume", 1.0f)->m_value, 0.5f);
    EXPECT_EQ(file.float_parameter("other", 3.0f)->m_value, 3.0f);
    EXPECT_EQ(file.float_parameter("other", 7.0f)->m_value, 3.0f);
    EXPECT_EQ(file.float_parameter("other", 7.0f), file.float_parameter("other", 9.0f));
    // Only "true" is true.
    EXPECT_FALSE(file.bool_parameter("flag", true)->m_value);
}

TEST(OptionsFileTest, FloatsThatAreNotFiniteOrOutOfRangeKeepTheDefault)
{
    // 1e39 and 1e400 lie past float's range and keep the default, while -3.4e38 is in range. Text
    // that is not a number gives 0, not the default, and "1.5x" reads its leading 1.5.
    const struct
    {
        const char* text;
        float expected;
    } cases[] = {
        {"nan", 2.0f}, {"inf", 2.0f}, {"-inf", 2.0f}, {"1e39", 2.0f}, {"-1e39", 2.0f},
        {"1e400", 2.0f}, {"0.75", 0.75f}, {"-3.4e38", -3.4e38f}, {"x", 0.0f}, {"1.5x", 1.5f},
    };
    for (const auto& c : cases) {
        OptionsFile file;
        std::istringstream stream(std::string("f=") + c.text);
        file.load(stream);
        EXPECT_EQ(file.float_parameter("f", 2.0f)->m_value, c.expected) << c.text;
    }
}

TEST(OptionsFileTest, OneNameAskedAsTwoKindsThrows)
{
    OptionsFile file;
    file.bool_parameter("x", true);
    // Once "x" is a bool, asking for it as a float or string throws, and the bool keeps its first
    // default, true.
    EXPECT_THROW(file.float_parameter("x", 1.0f), kq::Exception);
    EXPECT_THROW(file.string_parameter("x", ""), kq::Exception);
    EXPECT_TRUE(file.bool_parameter("x", false)->m_value);
}

TEST(OptionsFileTest, AskingUnderTheResourceLockThrows)
{
    OptionsFile file;
    kq::resource_manager::ResourceLock lock;
    // Merely holding a ResourceLock makes the request throw.
    EXPECT_THROW(file.bool_parameter("x", true), kq::Exception);
}

TEST(OptionsFileTest, TextsIgnoreTheGlobalLocale)
{
    struct Comma : std::numpunct<char>
    {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    float value = 0.0f;
    std::string text;
    {
        // The global locale uses a comma decimal point and dot grouping every three digits. The
        // value read and the text written still use '.' with no grouping.
        const kq::test::GlobalLocaleGuard guard(std::locale(std::locale::classic(), new Comma));
        OptionsFile file;
        std::istringstream stream("f=1234.5");
        file.load(stream);
        value = file.float_parameter("f", 0.0f)->m_value;
        file.float_parameter("g", 1234567.0f);
        text = saved(file);
    }
    EXPECT_EQ(value, 1234.5f);
    // 1234567 is written with six significant digits in exponent form.
    EXPECT_EQ(text, "f=1234.5\ng=1.23457e+06\n");
}

namespace {

// The per-user folder and the executable's folder on disk, with the options
// context registered as the application registers it.
class OptionsOnDisk : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FileSystemManager::instance().register_file_system(L"file", std::make_shared<kq::file_system_pc::PCFileSystem>());
        boost::filesystem::create_directories(kq::system_tools::to_utf8(m_folder.path(L"user")));
        boost::filesystem::create_directories(kq::system_tools::to_utf8(m_folder.path(L"exe")));
        ResourcePathManager paths;
        paths.folders()["rt_options"] = Url(L"file://" + m_folder.path(L"user/"));
        paths.folders()["rt_default_options"] = Url(L"file://" + m_folder.path(L"exe/"));
        auto streams = std::make_shared<GameResourceStreamManager>(paths);
        m_manager = std::make_shared<ResourceContextManager>(streams);
        m_manager->contexts()["rt_options"] = std::make_shared<OptionsResourceContext>(streams);
        ResourceContextManager::set_current(m_manager);
        kq::base_game::reset_options_cache();
    }

    void TearDown() override
    {
        // The cache is reset before the current manager is cleared.
        kq::base_game::reset_options_cache();
        ResourceContextManager::set_current(nullptr);
    }

    void write(const std::wstring& name, const std::string& text, std::time_t when)
    {
        m_folder.write(name, text);
        // The modification time is set after writing, so the default-versus-user choice depends
        // only on the times given.
        boost::filesystem::last_write_time(kq::system_tools::to_utf8(m_folder.path(name)), when);
    }

    bool exists(const std::wstring& name) const
    {
        return boost::filesystem::exists(kq::system_tools::to_utf8(m_folder.path(name)));
    }

    std::string volume()
    {
        // Reading "v" of the "config" set loads config.dat through the cache, with "" as the
        // default.
        return kq::base_game::options_file(kq::base_game::options_cache(), "config")->string_parameter("v", "")->m_value;
    }

    kq::test::TemporaryFolder m_folder;
    std::shared_ptr<ResourceContextManager> m_manager;
};

// Two fixed modification times 60 s apart.
constexpr std::time_t earlier = 1262401445;
constexpr std::time_t later = earlier + 60;

} // namespace

TEST_F(OptionsOnDisk, TheDefaultCopyReplacesAnOlderOrMissingUserFile)
{
    const struct
    {
        const char* name;
        bool user_file;
        std::time_t user_time;
        const char* expected;
    } cases[] = {
        {"user file older", true, earlier, "default"},
        {"same time", true, later, "user"},
        {"user file newer", true, later + 60, "user"},
        {"no user file", false, 0, "default"},
    };
    // Each case clears the cache, the cached config.dat resource and the user file, so it reloads
    // from disk. The default is written at `later`. An older or missing user file is replaced, but
    // one of the same time is kept, so only a strictly newer default wins. No temp_options_file
    // may remain afterwards.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kq::base_game::reset_options_cache();
        m_manager->uncache(kq::resource_manager::ResourceID("rt_options", "config.dat", 0));
        boost::filesystem::remove(kq::system_tools::to_utf8(m_folder.path(L"user/config.dat")));
        write(L"exe/config.dat", "v=default\n", later);
        if (c.user_file) {
            write(L"user/config.dat", "v=user\n", c.user_time);
        }
        EXPECT_EQ(volume(), c.expected);
        EXPECT_FALSE(exists(L"user/temp_options_file"));
    }
}

TEST_F(OptionsOnDisk, AFailedCopyLeavesTheUserFile)
{
    write(L"user/config.dat", "v=user\n", earlier);
    // A folder in the default copy's place: newer, but it cannot be copied.
    boost::filesystem::create_directories(kq::system_tools::to_utf8(m_folder.path(L"exe/config.dat")));
    boost::filesystem::last_write_time(kq::system_tools::to_utf8(m_folder.path(L"exe/config.dat")), later);
    EXPECT_EQ(volume(), "user");
    EXPECT_FALSE(exists(L"user/temp_options_file"));
}

TEST_F(OptionsOnDisk, WithoutAnyFileAnEmptySetIsWrittenAtOnceAndSavedAtTheEnd)
{
    // With neither file present, asking creates an empty user/game.dat at once, and asking again
    // returns the same set. save_all_options writes sorted typed values, and 30.0 is written as
    // 30.
    auto set = kq::base_game::options_file(kq::base_game::options_cache(), "game");
    EXPECT_TRUE(exists(L"user/game.dat"));
    EXPECT_EQ(m_folder.read(L"user/game.dat"), "");
    EXPECT_EQ(set, kq::base_game::options_file(kq::base_game::options_cache(), "game"));
    set->float_parameter("game.chapter_0_timer", 30.0f);
    set->bool_parameter("developer", false)->m_value = true;
    kq::base_game::save_all_options(kq::base_game::options_cache());
    EXPECT_EQ(m_folder.read(L"user/game.dat"), "developer=true\ngame.chapter_0_timer=30\n");
    EXPECT_FALSE(exists(L"user/temp_options_file"));
}

TEST_F(OptionsOnDisk, OptionsAreNotReadUnderTheResourceLock)
{
    // Under the lock both loading and saving throw.
    kq::resource_manager::ResourceLock lock;
    EXPECT_THROW(kq::base_game::options_file(kq::base_game::options_cache(), "config"), kq::Exception);
    EXPECT_THROW(kq::base_game::save_all_options(kq::base_game::options_cache()), kq::Exception);
}
