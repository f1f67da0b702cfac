/*
 * Exercises FileInstanceLock, a lock on a file in a folder. A lock held by another process gives
 * held_elsewhere with no error text, and release or the holder's exit lets the next lock in. The
 * file has mode 0600, and open failures give failed with the file name and the system's reason.
 * The folder comes from XDG_RUNTIME_DIR, else from a nested folder under XDG_DATA_HOME. The lock's
 * descriptor is close-on-exec.
 */
#include <gtest/gtest.h>

#include <string>

#include <boost/filesystem.hpp>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "PlatformTestSupport.h"
#include "kq/application_pc/FileInstanceLock.h"

using kq::application::BaseInstanceLock;
using kq::application_pc::FileInstanceLock;
using Status = BaseInstanceLock::Status;

TEST(FileInstanceLock, HeldByAnotherProcessMeansAlreadyRunning)
{
    kq::test::ScratchFolder folder;
    // The child reports its acquire result on to_parent, then blocks on to_child until the parent
    // closes its write end.
    int to_parent[2];
    int to_child[2];
    ASSERT_EQ(pipe(to_parent), 0);
    ASSERT_EQ(pipe(to_child), 0);
    // Forking makes the holder a separate process.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(to_parent[0]);
        close(to_child[1]);
        FileInstanceLock lock(folder.path());
        const char status = lock.acquire() == Status::acquired ? 'y' : 'n';
        (void)!write(to_parent[1], &status, 1);
        char unused;
        (void)!read(to_child[0], &unused, 1); // until the parent lets go
        // _exit skips atexit handlers and static destructors in the child, so it does not run the
        // test framework's teardown.
        _exit(0);
    }
    close(to_parent[1]);
    close(to_child[0]);
    char status = 0;
    ASSERT_EQ(read(to_parent[0], &status, 1), 1);
    EXPECT_EQ(status, 'y');

    FileInstanceLock second(folder.path());
    EXPECT_EQ(second.acquire(), Status::held_elsewhere);
    // A lock held elsewhere is not an error, so the error text stays empty.
    EXPECT_EQ(second.error(), "");

    // Closing the write end ends the child's read; waitpid makes sure the child has exited before
    // the retry.
    close(to_child[1]);
    int child_status = 0;
    ASSERT_EQ(waitpid(child, &child_status, 0), child);
    close(to_parent[0]);
    // The holder's end releases the lock, however it ended.
    EXPECT_EQ(second.acquire(), Status::acquired);
}

TEST(FileInstanceLock, ReleaseLetsTheNextInstanceIn)
{
    kq::test::ScratchFolder folder;
    FileInstanceLock first(folder.path());
    FileInstanceLock second(folder.path());
    ASSERT_EQ(first.acquire(), Status::acquired);
    // Acquiring again on the holding object still succeeds.
    EXPECT_EQ(first.acquire(), Status::acquired);
    // Even within one process, a second object on the same folder is refused while the first holds
    // the lock.
    EXPECT_EQ(second.acquire(), Status::held_elsewhere);
    first.release();
    EXPECT_EQ(second.acquire(), Status::acquired);
    struct stat info{};
    ASSERT_EQ(stat(folder.file(FileInstanceLock::file_name).c_str(), &info), 0);
    // Only the permission bits are compared.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(FileInstanceLock, OtherErrorsAreFailuresThatSayWhat)
{
    struct Case
    {
        const char* name;
        void (*prepare)(const kq::test::ScratchFolder&);
        std::string folder_suffix;
        const char* reason;
    };
    // Each case prepares the folder, appends a suffix to its path and names the system reason the
    // error must contain.
    const Case cases[] = {
        {"missing folder", [](const kq::test::ScratchFolder&) {}, "/missing", "No such file or directory"},
        {"lock file is a symlink",
         [](const kq::test::ScratchFolder& f) {
             symlink(f.file("victim").c_str(), f.file(FileInstanceLock::file_name).c_str());
         },
         "", "Too many levels of symbolic links"},
        {"lock file is a folder",
         [](const kq::test::ScratchFolder& f) { mkdir(f.file(FileInstanceLock::file_name).c_str(), 0700); }, "",
         "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kq::test::ScratchFolder folder;
        c.prepare(folder);
        FileInstanceLock lock(folder.path() + c.folder_suffix);
        EXPECT_EQ(lock.acquire(), Status::failed);
        // The error text must name both the lock file and the reason.
        EXPECT_NE(lock.error().find(FileInstanceLock::file_name), std::string::npos) << lock.error();
        EXPECT_NE(lock.error().find(c.reason), std::string::npos) << lock.error();
        // A planted link never makes us create the file it points at.
        EXPECT_FALSE(boost::filesystem::exists(folder.file("victim")));
    }
}

TEST(FileInstanceLock, LivesInTheRuntimeFolderElseTheUserFolder)
{
    kq::test::ScratchFolder folder;
    {
        kq::test::ScopedEnvironment runtime("XDG_RUNTIME_DIR", folder.path().c_str());
        FileInstanceLock lock;
        ASSERT_EQ(lock.acquire(), Status::acquired);
        EXPECT_TRUE(boost::filesystem::exists(folder.file(FileInstanceLock::file_name)));
    }
    {
        // Passing nullptr removes XDG_RUNTIME_DIR, so the XDG_DATA_HOME branch is used; the test
        // never creates "data", so acquire must create the nested path itself.
        kq::test::ScopedEnvironment runtime("XDG_RUNTIME_DIR", nullptr);
        kq::test::ScopedEnvironment data("XDG_DATA_HOME", folder.file("data").c_str());
        FileInstanceLock lock;
        ASSERT_EQ(lock.acquire(), Status::acquired) << lock.error();
        EXPECT_TRUE(boost::filesystem::exists(
            folder.file("data/Olvarex/TovaMerel_QuorinVault_RD_1_0_0/") + FileInstanceLock::file_name));
    }
    {
        // No place for the lock is an error, not "already running".
        kq::test::write_file(folder.file("not_a_folder"), "x");
        kq::test::ScopedEnvironment runtime("XDG_RUNTIME_DIR", nullptr);
        kq::test::ScopedEnvironment data("XDG_DATA_HOME", folder.file("not_a_folder").c_str());
        FileInstanceLock lock;
        EXPECT_EQ(lock.acquire(), Status::failed);
        EXPECT_NE(lock.error().find("per-user folder"), std::string::npos) << lock.error();
    }
}

TEST(FileInstanceLock, ProgramsWeStartDoNotInheritTheLock)
{
    kq::test::ScratchFolder folder;
    FileInstanceLock lock(folder.path());
    ASSERT_EQ(lock.acquire(), Status::acquired);
    const std::string lock_path = folder.file(FileInstanceLock::file_name);
    int found = 0;
    // Walks this process's open descriptors and resolves each one to find those that refer to the
    // lock file.
    DIR* descriptors = opendir("/proc/self/fd");
    ASSERT_NE(descriptors, nullptr);
    while (dirent* entry = readdir(descriptors)) {
        // Reading at most sizeof target - 1 bytes keeps the terminating zero, which readlink does
        // not write.
        char target[4096] = {};
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        if (readlink(link.c_str(), target, sizeof target - 1) > 0 && lock_path == target) {
            ++found;
            EXPECT_NE(fcntl(std::stoi(entry->d_name), F_GETFD) & FD_CLOEXEC, 0);
        }
    }
    closedir(descriptors);
    // Exactly one open descriptor may refer to the lock file.
    EXPECT_EQ(found, 1);
}
