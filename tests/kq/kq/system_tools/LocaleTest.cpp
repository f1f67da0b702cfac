/*
 * Checks that boost filesystem paths with non-ASCII wide names convert and list correctly, and
 * that the UTF-8 helpers round-trip and replace bad input. SurvivesALangThatIsNotInstalled runs
 * this same binary again through /proc/self/exe, with LANG and LC_ALL naming a locale that does
 * not exist and a filter that selects only NonAsciiWidePathsWork. KQ_LOCALE_CHILD marks that
 * child, so it never spawns again.
 */
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "kq/system_tools/Utf8.h"

// POSIX process environment, read to build the child's.
extern char** environ;

namespace fs = boost::filesystem;

// Runs in a child with a LANG naming a locale that is not installed: wide
// paths with non-ASCII names must still work.
TEST(Locale, NonAsciiWidePathsWork)
{
    const std::wstring name = L"d\u00e9j\u00e0_\u0436\u4e2d";
    // A unique base keeps concurrent runs apart; boost fills each % with a random character.
    const fs::path base = fs::temp_directory_path() / fs::unique_path("kq-locale-%%%%%%");
    const fs::path folder = base / name;
    fs::create_directories(folder);
    std::FILE* file = std::fopen((folder / L"f\u00fc.txt").string().c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);

    std::vector<std::wstring> seen;
    // Listing base must give back exactly the one folder, under the same wide name it was created
    // with.
    for (fs::directory_iterator it(base); it != fs::directory_iterator(); ++it) {
        seen.push_back(it->path().filename().wstring());
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], name);
    // The narrow form must be UTF-8 whatever the locale says.
    EXPECT_EQ(folder.string(), base.string() + "/" + kq::system_tools::to_utf8(name));
    EXPECT_TRUE(fs::exists(folder / L"f\u00fc.txt"));
    fs::remove_all(base);
}

TEST(Locale, SurvivesALangThatIsNotInstalled)
{
    // A process marked as the child skips here rather than spawning yet another child.
    if (std::getenv("KQ_LOCALE_CHILD")) {
        GTEST_SKIP() << "already the child";
    }
    std::vector<std::string> env_text = {"LANG=xx_NOPE.UTF-8", "LC_ALL=xx_NOPE.UTF-8", "KQ_LOCALE_CHILD=1"};
    // Every other variable is kept, but all LANG and LC_ entries are dropped, so the fake locale
    // settings are the only ones.
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        if (entry.rfind("LANG=", 0) != 0 && entry.rfind("LC_", 0) != 0) {
            env_text.push_back(entry);
        }
    }
    // envp points into env_text's strings, which stay alive until the spawn. The array ends in a
    // null, as exec requires.
    std::vector<char*> envp;
    for (auto& entry : env_text) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    std::string self = "/proc/self/exe";
    std::string filter = "--gtest_filter=Locale.NonAsciiWidePathsWork";
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, envp.data()), 0);
    int status = 0;
    // The test passes only if the child exited normally with status 0, meaning every check in it
    // held.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Every malformed case yields one replacement character per bad sequence, and a following ASCII
// byte is kept rather than swallowed.
TEST(Utf8, RoundTripsAndReplacesMalformedInput)
{
    const std::wstring text = L"A\u00e9\u4e2d\U0001F600";
    EXPECT_EQ(kq::system_tools::to_utf8(text), "A\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");
    EXPECT_EQ(kq::system_tools::from_utf8(kq::system_tools::to_utf8(text)), text);
    struct Case {
        std::string bytes;
        std::wstring expected;
    };
    const Case cases[] = {
        {"\xC3", L"\uFFFD"},             // truncated
        {"\xC0\xAF", L"\uFFFD"},         // overlong
        {"\xED\xA0\x80", L"\uFFFD"},     // surrogate
        {"\xFF" "a", L"\uFFFD" L"a"},    // invalid lead byte
        {"\xE4\xB8" "a", L"\uFFFD" L"a"} // cut short by an ASCII byte
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kq::system_tools::from_utf8(c.bytes), c.expected);
    }
    // A lone surrogate wchar_t is replaced too, not encoded as it stands.
    EXPECT_EQ(kq::system_tools::to_utf8(std::wstring(1, static_cast<wchar_t>(0xD800))), "\xEF\xBF\xBD");
}
