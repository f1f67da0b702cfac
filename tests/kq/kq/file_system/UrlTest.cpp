/*
 * Checks by example how Url normalises and splits its text, and how join_path, join_url and
 * is_safe_relative_name treat separators and risky names. Each table pairs an input with its
 * expected result, and a failing case prints its input as UTF-8.
 */
#include <gtest/gtest.h>

#include "kq/file_system/Paths.h"
#include "kq/file_system/Url.h"
#include "kq/system_tools/Utf8.h"

using kq::file_system::Url;

TEST(Url, NormalisesText)
{
    const struct
    {
        const wchar_t* text;
        const wchar_t* normalised;
    } cases[] = {
        {L"zip://en_rd//textures/", L"zip://en_rd/textures"},
        {L"file://C:\\Games\\data\\", L"file://C:/Games/data"},
        {L"zip:///", L"zip://"},
        {L"zip://", L"zip://"},
        {L"zip://a\\b//c", L"zip://a/b/c"},
        {L"a//b/", L"a/b"},
        {L"///", L"/"},
        {L"a///b", L"a//b"},
        {L"////", L"/"},
        {L"file:///home/x/", L"file:///home/x"},
        {L"file:////x", L"file:///x"},
        {L"zip://a://b//", L"zip://a:/b"},
        {L"", L""},
        {L"/", L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Url(c.text).text(), c.normalised) << "from " << kq::system_tools::to_utf8(c.text);
    }
}

TEST(Url, SplitsAtFirstSchemeSeparator)
{
    const Url url(L"zip://en_rd/textures/x.png");
    EXPECT_EQ(url.scheme(), L"zip");
    EXPECT_EQ(url.path(), L"en_rd/textures/x.png");

    EXPECT_EQ(Url(L"file:///tmp/a").path(), L"/tmp/a");
    EXPECT_EQ(Url(L"a://b://c").scheme(), L"a");
    EXPECT_EQ(Url(L"a://b://c").path(), L"b:/c");
    EXPECT_EQ(Url(L"plain/text").scheme(), L"plain/text");
    EXPECT_EQ(Url().text(), L"");
}

TEST(Url, CopyKeepsText)
{
    Url a(L"zip://x//y");
    Url b = a;
    EXPECT_EQ(b.text(), L"zip://x/y");
    b = Url(L"file://z");
    EXPECT_EQ(b.text(), L"file://z");
}

// The joined parts lose the slashes at the seam and the trailing one. An empty base still gives a
// leading slash, so "" and "x" give "/x".
TEST(Paths, JoinPath)
{
    using kq::file_system::join_path;
    EXPECT_EQ(join_path(L"a/", L"/b/"), L"a/b");
    EXPECT_EQ(join_path(L"a", L"b"), L"a/b");
    EXPECT_EQ(join_path(L"/data/", L"textures/x.png"), L"/data/textures/x.png");
    EXPECT_EQ(join_path(L"", L"x"), L"/x");
}

TEST(Paths, JoinUrl)
{
    using kq::file_system::join_url;
    // An empty Url yields just the trimmed path. The doubled backslash in the last case collapses
    // to one slash.
    EXPECT_EQ(join_url(Url(), L"x/").text(), L"x");
    EXPECT_EQ(join_url(Url(L"zip://en_rd/"), L"textures/").text(), L"zip://en_rd/textures");
    EXPECT_EQ(join_url(Url(L"zip://en_rd"), L"/textures").text(), L"zip://en_rd/textures");
    EXPECT_EQ(join_url(Url(L"file:///data"), L"a\\\\b").text(), L"file:///data/a/b");
}

TEST(Paths, SafeRelativeNames)
{
    using kq::file_system::is_safe_relative_name;
    // Names that climb out through a ".." segment are refused, and so are names with a backslash,
    // a drive colon, a scheme or an embedded NUL. Dots inside a segment, "./" and a leading slash
    // pass. The NUL case uses the length constructor so the string keeps all three characters.
    const struct
    {
        std::wstring name;
        bool safe;
    } cases[] = {
        {L"textures/x.png", true},
        {L"/textures/x.png", true},
        {L"a..b/c.", true},
        {L"./a", true},
        {L"", true},
        {L"..", false},
        {L"../x", false},
        {L"a/../../x", false},
        {L"a/..", false},
        {L"a\\x", false},
        {L"C:x", false},
        {L"file://etc/passwd", false},
        {std::wstring(L"a\0b", 3), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_safe_relative_name(c.name), c.safe) << kq::system_tools::to_utf8(c.name);
    }
}
