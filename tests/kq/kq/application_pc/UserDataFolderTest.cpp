#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>

#include "PlatformTestSupport.h"
#include "kq/Exception.h"
#include "kq/application_pc/UserDataFolder.h"

using kq::application_pc::create_folders;
using kq::application_pc::resolve_data_home;

namespace {

unsigned mode_of(const std::string& path)
{
    struct stat info{};
    stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

} // namespace

TEST(UserDataFolder, DataHomeFallsBackFromTheEnvironmentToTheAccount)
{
    struct Case
    {
        const char* xdg_data_home;
        const char* home;
        const char* account_home;
        const char* expected;
    };
    const Case cases[] = {
        {"/data", "/home/a", "/home/b", "/data"},
        {"", "/home/a", "/home/b", "/home/a/.local/share"},
        {nullptr, "/home/a", "/home/b", "/home/a/.local/share"},
        // Relative values are not a place to keep saves (the working folder changes).
        {"data", "/home/a", "/home/b", "/home/a/.local/share"},
        {nullptr, nullptr, "/home/b", "/home/b/.local/share"},
        {nullptr, "home", "", ""},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(resolve_data_home(c.xdg_data_home, c.home, c.account_home), c.expected);
    }
}

TEST(UserDataFolder, CreatesOnlyMissingFoldersPrivately)
{
    kq::test::ScratchFolder folder;
    chmod(folder.path().c_str(), 0755);
    std::string error;
    const std::string path = folder.path() + "/a/b/c";
    ASSERT_TRUE(create_folders(path, error)) << error;
    EXPECT_EQ(mode_of(folder.path() + "/a"), 0700u);
    EXPECT_EQ(mode_of(folder.path() + "/a/b"), 0700u);
    EXPECT_EQ(mode_of(path), 0700u);
    EXPECT_EQ(mode_of(folder.path()), 0755u);
    EXPECT_TRUE(create_folders(path + "/", error)) << error;

    kq::test::write_file(folder.file("file"), "x");
    EXPECT_FALSE(create_folders(folder.file("file"), error));
    EXPECT_EQ(error, "not a folder");
    EXPECT_FALSE(create_folders(folder.file("file/below"), error));
    EXPECT_NE(error.find("Not a directory"), std::string::npos) << error;
    EXPECT_FALSE(create_folders("relative/path", error));
}

TEST(UserDataFolder, IsMadeUnderXdgDataHomeOrReportedAsAFailure)
{
    kq::test::ScratchFolder folder;
    {
        kq::test::ScopedEnvironment data("XDG_DATA_HOME", folder.file("share").c_str());
        const std::string expected = folder.file("share/Olvarex/TovaMerel_QuorinVault_RD_1_0_0");
        EXPECT_EQ(kq::application_pc::user_data_folder(), expected);
        EXPECT_EQ(mode_of(expected), 0700u);
        EXPECT_EQ(mode_of(folder.file("share/Olvarex")), 0700u);
    }
    {
        kq::test::write_file(folder.file("blocked"), "x");
        kq::test::ScopedEnvironment data("XDG_DATA_HOME", folder.file("blocked").c_str());
        try {
            kq::application_pc::user_data_folder();
            ADD_FAILURE() << "no exception";
        } catch (const kq::Exception& failure) {
            EXPECT_NE(failure.message().format().find("blocked/Olvarex"), std::string::npos)
                << failure.message().format();
        }
    }
}
