/*
 * Checks that LinkOpener reads rd.url from the folder it is given and opens the web address there
 * with xdg-open, and that PosixProcessSpawner reports a program it cannot start. FakeSpawner
 * records each argument list, so each table case can check for the exact call or for none. The
 * real spawner is checked through a script put first on PATH, which writes its arguments to a file
 * the test waits for.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>

#include "PlatformTestSupport.h"
#include "kq/application_pc/LinkOpener.h"
#include "kq/application_pc/PosixProcessSpawner.h"

using kq::application_pc::LinkOpener;

namespace {

// Starts nothing. It records each argument list and reports success, so a test sees exactly what
// the opener would have run.
class FakeSpawner : public kq::application_pc::BaseProcessSpawner
{
public:
    bool spawn(const std::vector<std::string>& arguments) override
    {
        calls.push_back(arguments);
        return true;
    }

    // One entry per spawn call, in call order; empty means the opener started nothing.
    std::vector<std::vector<std::string>> calls;
};

} // namespace

TEST(LinkOpener, OpensAnAcceptedLinkFileOnly)
{
    struct Case
    {
        const char* name;
        const char* link_file; // null: no file
        bool enabled;
        // When false, the opener gets an empty string in place of the folder path with its
        // trailing slash.
        bool folder_known;
        bool expect_open;
    };
    // Only the first case opens. The others have no file, are switched off through enabled, give a
    // file: address, or have no folder to look in.
    const Case cases[] = {
        {"web link", "[InternetShortcut]\r\nURL=https://example.org/more?a=1&b=2\r\n", true, true, true},
        {"no link file", nullptr, true, true, false},
        {"KQ_NO_LINK", "URL=https://example.org/more?a=1&b=2", false, true, false},
        {"not a web link", "URL=file:///etc/passwd", true, true, false},
        {"executable folder unknown", "URL=https://example.org/more?a=1&b=2", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kq::test::ScratchFolder folder;
        if (c.link_file != nullptr) {
            kq::test::write_file(folder.file("rd.url"), c.link_file);
        }
        FakeSpawner spawner;
        const LinkOpener opener(c.folder_known ? folder.path() + "/" : std::string(), spawner, c.enabled);
        EXPECT_EQ(opener.open(), c.expect_open);
        if (c.expect_open) {
            EXPECT_EQ(spawner.calls,
                      (std::vector<std::vector<std::string>>{{"xdg-open", "https://example.org/more?a=1&b=2"}}));
        } else {
            EXPECT_TRUE(spawner.calls.empty());
        }
    }
}

TEST(LinkOpener, OddLinkFilesOpenNothing)
{
    kq::test::ScratchFolder folder;
    FakeSpawner spawner;
    const LinkOpener opener(folder.path() + "/", spawner, true);
    // A folder named rd.url must be refused rather than read.
    mkdir(folder.file("rd.url").c_str(), 0700);
    EXPECT_FALSE(opener.open());
    // Removed so that the oversized regular file can take the name.
    rmdir(folder.file("rd.url").c_str());
    // Far too big to be a link file, even with a web address in front.
    kq::test::write_file(folder.file("rd.url"), "URL=https://example.org/\n" + std::string(100000, '#'));
    EXPECT_FALSE(opener.open());
    EXPECT_TRUE(spawner.calls.empty());
}

TEST(LinkOpener, StartsXdgOpenWithTheAddressAsOneArgument)
{
    kq::test::ScratchFolder folder;
    // With the scratch folder first on PATH, the real spawner's lookup of xdg-open finds this
    // script.
    kq::test::plant_fake_opener(folder.path());
    // The semicolon, $(...), & and | would mean something to a shell, so the recorded line must
    // show them unchanged, as one argument.
    kq::test::write_file(folder.file("rd.url"), "URL=https://example.org/a;b?c=$(reboot)&d=|x\n");
    const std::string path = folder.path() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
    kq::test::ScopedEnvironment environment("PATH", path.c_str());
    kq::application_pc::PosixProcessSpawner spawner;
    ASSERT_TRUE(LinkOpener(folder.path() + "/", spawner, true).open());
    // The started program runs on its own, so the file is polled for; it holds one argument per
    // line.
    EXPECT_EQ(kq::test::wait_for_file(folder.file("opened")), "https://example.org/a;b?c=$(reboot)&d=|x\n");
}

TEST(PosixProcessSpawner, MissingProgramIsNotStarted)
{
    kq::application_pc::PosixProcessSpawner spawner;
    // A program found in no PATH folder and an empty argument list both make spawn report false.
    EXPECT_FALSE(spawner.spawn({"kq-no-such-program-anywhere"}));
    EXPECT_FALSE(spawner.spawn({}));
}
