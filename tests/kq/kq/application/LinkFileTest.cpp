/*
 * Table test for link_url, which takes the text of an internet-shortcut file and returns the value
 * of its first URL line, or an empty string when that value is not an acceptable http or https
 * address.
 */
#include <gtest/gtest.h>

#include <string>

#include "kq/application/LinkFile.h"

using kq::application::link_url;

TEST(LinkFile, AcceptsOnlyTheFirstUrlLineWhenItIsAWebAddress)
{
    // The cases show that the key matches in any case and that spaces around the key, the '=' and
    // the value are trimmed. A leading byte-order mark is skipped, and keys such as IconFile or
    // BASEURL do not count. The value is rejected for other schemes, a missing host, spaces,
    // control characters, NUL, backticks, quotes, non-ASCII bytes or great length.
    struct Case
    {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"[InternetShortcut]\r\nURL=https://example.org/game\r\n", "https://example.org/game"},
        {"URL=http://example.org", "http://example.org"},
        {"  url = HTTPS://Example.org/a?b=c&d=$e#f  \n", "HTTPS://Example.org/a?b=c&d=$e#f"},
        {"\xEF\xBB\xBFURL=https://example.org/", "https://example.org/"},
        {"[InternetShortcut]\nIconFile=https://icons.example.org/\nURL=https://example.org/", "https://example.org/"},
        {"BASEURL=https://example.org/\nURL=https://example.com/", "https://example.com/"},
        // The first URL line decides; a later one is not a fallback.
        {"URL=file:///etc/passwd\nURL=https://example.org/", ""},
        {"URL=file:///home/user/evil.desktop", ""},
        {"URL=javascript:alert(1)", ""},
        {"URL=ftp://example.org/", ""},
        {"URL=-https://example.org/", ""},
        {"URL=https://", ""},
        {"URL=https:///etc/passwd", ""},
        {"URL=http:/example.org", ""},
        {"URL=http://example.org/a b", ""},
        {"URL=http://example.org/\x01", ""},
        {std::string("URL=http://example.org/\0x", 25), ""},
        {"URL=http://example.org/`id`", ""},
        {"URL=http://example.org/\"x\"", ""},
        {"URL=http://\xC3\xA9xample.org/", ""},
        {"URL=https://example.org/" + std::string(5000, 'a'), ""},
        {"", ""},
        {"no link here", ""},
        {"URL", ""},
    };
    for (const Case& c : cases) {
        // Only the first 80 characters are traced, which keeps the 5000-character case readable.
        SCOPED_TRACE(c.text.substr(0, 80));
        EXPECT_EQ(link_url(c.text), c.expected);
    }
}
