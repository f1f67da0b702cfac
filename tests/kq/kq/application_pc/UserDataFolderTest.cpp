/*
 * Tests how the per-user data folder is found and made. resolve_data_home picks a base from
 * XDG_DATA_HOME, HOME or the account's home; create_folders makes only missing folders, each with
 * mode 0700, and gives a reason when it cannot; user_data_folder joins the two and throws
 * kq::Exception with a formatted message on failure. The check on an unwritable folder runs in a
 * forked child without superuser privileges, so that permission bits apply.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <boost/filesystem.hpp>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include "PlatformTestSupport.h"
#include "kq/Exception.h"
#include "kq/application_pc/UserDataFolder.h"

using kq::application_pc::create_folders;
using kq::application_pc::FolderCreation;
using kq::application_pc::resolve_data_home;

namespace {

unsigned mode_of(const std::string& path)
{
    struct stat info{};
    // A failed stat leaves info zeroed, so a missing path reads as mode 0.
    stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

// The text of the failure to find or make the per-user folder under the
// data home, or "" when there was none.
std::string user_folder_failure(const std::string& data_home)
{
    // The data home is set only for this call and comes back when the scope ends.
    kq::test::ScopedEnvironment data("XDG_DATA_HOME", data_home.c_str());
    try {
        kq::application_pc::user_data_folder();
    } catch (const kq::Exception& failure) {
        return failure.message().format();
    }
    return std::string();
}

// Permission bits do not stop the superuser: a process that means to see
// them refused gives up its privileges first (in a child, so for good).
void become_unprivileged()
{
    // Only as root: supplementary groups go first, then the group, then the user, because after
    // setuid the group could no longer be changed.
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) {
        std::fputs("cannot give up the superuser's privileges\n", stderr);
        // Exit code 2 differs from the 1 the death test expects, so a failed drop shows as a
        // failure.
        std::_Exit(2);
    }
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
    // A value counts only when it is absolute. Empty or relative XDG_DATA_HOME falls back to HOME
    // plus .local/share, and a relative HOME with an empty account home gives "".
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
    // 0755 on the base shows that an existing folder keeps its mode while each folder made gets
    // 0700.
    chmod(folder.path().c_str(), 0755);
    std::string error;
    const std::string path = folder.path() + "/a/b/c";
    ASSERT_EQ(create_folders(path, error), FolderCreation::ready) << error;
    EXPECT_EQ(mode_of(folder.path() + "/a"), 0700u);
    EXPECT_EQ(mode_of(folder.path() + "/a/b"), 0700u);
    EXPECT_EQ(mode_of(path), 0700u);
    EXPECT_EQ(mode_of(folder.path()), 0755u);
    // A trailing slash, and folders that already exist, still give ready.
    EXPECT_EQ(create_folders(path + "/", error), FolderCreation::ready) << error;

    kq::test::write_file(folder.file("file"), "x");
    // An existing file gives "not a folder"; a path below a file gives the system's error text; a
    // relative path is refused.
    EXPECT_EQ(create_folders(folder.file("file"), error), FolderCreation::cannot_be_made);
    EXPECT_EQ(error, "not a folder");
    EXPECT_EQ(create_folders(folder.file("file/below"), error), FolderCreation::cannot_be_made);
    EXPECT_NE(error.find("Not a directory"), std::string::npos) << error;
    EXPECT_EQ(create_folders("relative/path", error), FolderCreation::cannot_be_made);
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
    // A file where a folder of the path should be, or where the per-user
    // folder itself should be.
    kq::test::write_file(folder.file("blocked"), "x");
    // The message names the per-user folder, then the failing part and the system's error text.
    EXPECT_EQ(user_folder_failure(folder.file("blocked")),
              "The per-user folder " + folder.file("blocked/Olvarex/TovaMerel_QuorinVault_RD_1_0_0") +
                  " cannot be made: " + folder.file("blocked/Olvarex") + ": Not a directory");
    boost::filesystem::create_directories(folder.file("taken/Olvarex"));
    kq::test::write_file(folder.file("taken/Olvarex/TovaMerel_QuorinVault_RD_1_0_0"), "x");
    EXPECT_EQ(user_folder_failure(folder.file("taken")),
              "The per-user folder " + folder.file("taken/Olvarex/TovaMerel_QuorinVault_RD_1_0_0") +
                  " cannot be made: not a folder");
}

TEST(UserDataFolder, AnExistingFolderThatCannotBeWrittenIsSaidToBeSo)
{
    kq::test::ScratchFolder folder;
    const std::string user_folder = folder.file("share/Olvarex/TovaMerel_QuorinVault_RD_1_0_0");
    boost::filesystem::create_directories(user_folder);
    // Reachable by anybody, writable by nobody.
    for (const std::string& path : {folder.path(), folder.file("share"), folder.file("share/Olvarex")}) {
        chmod(path.c_str(), 0755);
    }
    chmod(user_folder.c_str(), 0555);
    // The child gives up root and prints the failure text, which the pattern matches up to the
    // end.
    EXPECT_EXIT(
        {
            become_unprivileged();
            std::fputs(user_folder_failure(folder.file("share")).c_str(), stderr);
            std::_Exit(1);
        },
        testing::ExitedWithCode(1),
        "The per-user folder " + user_folder + " is not writable: Permission denied$");
}
