#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "kq/file_system/CommittableStream.h"
#include "kq/kq/file_system/TemporaryFolder.h"
#include "kq/system_tools/Utf8.h"
#include "support/FaultyDiskFileSystem.h"

// The test disk the full-disk and read-only rows of the game's tests run on:
// its faults must be the ones they name, or those rows test something else.

namespace {

using kq::file_system::CommittableStream;
using kq::test::TemporaryFolder;
using kq::test_support::FaultyDiskFileSystem;
using Fault = FaultyDiskFileSystem::Fault;

const std::string old_bytes = "as saved before";

const char* name_of(Fault fault)
{
    return fault == Fault::none ? "none" : fault == Fault::full ? "full" : "read only";
}

// The folder as the disk takes it: without its final "/".
std::string folder_of(const TemporaryFolder& folder)
{
    std::string path = kq::system_tools::to_utf8(folder.path());
    path.pop_back();
    return path;
}

bool exists(const TemporaryFolder& folder, const std::wstring& name)
{
    return boost::filesystem::exists(kq::system_tools::to_utf8(folder.path(name)));
}

// Writes a line and flushes it: true when every byte went out. A committable
// stream is committed, and must say so as well.
bool write_through(const std::shared_ptr<std::ostream>& out)
{
    *out << "a new save\n" << std::flush;
    bool written = out->good();
    if (auto* committable = dynamic_cast<CommittableStream*>(out.get())) {
        written = committable->commit() && written;
    }
    return written;
}

bool write_through(const std::shared_ptr<std::wostream>& out)
{
    *out << L"a new save\n" << std::flush;
    return out->good();
}

// What an output came to.
enum class Output
{
    written,
    // Opened, and then its bytes or its commit failed.
    failed_on_write,
    not_opened,
};

std::ostream& operator<<(std::ostream& out, Output output)
{
    const char* const names[] = {"written", "failed on write", "not opened"};
    return out << names[int(output)];
}

template <class Stream>
Output outcome(const std::shared_ptr<Stream>& out)
{
    if (!out) {
        return Output::not_opened;
    }
    return write_through(out) ? Output::written : Output::failed_on_write;
}

} // namespace

// Each output the game saves through, on each fault, at a file of the folder
// and at a new name: full opens and then fails the bytes and the commit, read
// only opens nothing; either way the file stays as it was and nothing is made.
TEST(FaultyDiskFileSystem, FullOpensAndFailsOnWriteReadOnlyOpensNothing)
{
    const struct {
        const char* name;
        std::function<Output(FaultyDiskFileSystem& disk, const std::wstring& path)> open;
    } outputs[] = {
        {"open_output", [](auto& disk, const auto& path) { return outcome(disk.open_output(path)); }},
        {"open_new_output", [](auto& disk, const auto& path) { return outcome(disk.open_new_output(path)); }},
        {"open_wide_output", [](auto& disk, const auto& path) { return outcome(disk.open_wide_output(path)); }},
    };
    const struct {
        Fault fault;
        Output output;
    } faults[] = {
        {Fault::none, Output::written},
        {Fault::full, Output::failed_on_write},
        {Fault::read_only, Output::not_opened},
    };
    for (const auto& fault : faults) {
        for (const auto& output : outputs) {
            SCOPED_TRACE(std::string(name_of(fault.fault)) + ", " + output.name);
            TemporaryFolder folder;
            folder.write(L"profile", old_bytes);
            FaultyDiskFileSystem disk(folder_of(folder));
            disk.set_fault(fault.fault);
            EXPECT_EQ(output.open(disk, folder.path(L"profile")), fault.output);
            EXPECT_EQ(output.open(disk, folder.path(L"new")), fault.output);
            if (fault.fault != Fault::none) {
                EXPECT_EQ(folder.read(L"profile"), old_bytes);
                EXPECT_FALSE(exists(folder, L"new"));
            }
        }
    }
}

// The folder's other changes: on a full disk what takes room fails, a rename
// and a removal are made; on a read-only one nothing is changed.
TEST(FaultyDiskFileSystem, FullMakesWhatTakesNoRoomReadOnlyChangesNothing)
{
    const struct {
        const char* name;
        std::function<bool(FaultyDiskFileSystem& disk, const TemporaryFolder& folder)> change;
        bool made_when_full;
    } changes[] = {
        {"overwrite_file",
         [](auto& disk, const auto& folder) { return disk.overwrite_file(folder.path(L"profile"), "a new save"); },
         false},
        {"copy_file",
         [](auto& disk, const auto& folder) {
             return disk.copy_file(folder.path(L"spare"), folder.path(L"profile"), true);
         },
         false},
        {"create_directory",
         [](auto& disk, const auto& folder) { return disk.create_directory(folder.path(L"folder")); }, false},
        {"replace_file",
         [](auto& disk, const auto& folder) {
             return disk.replace_file(folder.path(L"spare"), folder.path(L"profile"));
         },
         true},
        {"remove_file", [](auto& disk, const auto& folder) { return disk.remove_file(folder.path(L"profile")); },
         true},
    };
    for (const Fault fault : {Fault::none, Fault::full, Fault::read_only}) {
        for (const auto& change : changes) {
            SCOPED_TRACE(std::string(name_of(fault)) + ", " + change.name);
            TemporaryFolder folder;
            folder.write(L"profile", old_bytes);
            folder.write(L"spare", "a spare copy");
            FaultyDiskFileSystem disk(folder_of(folder));
            disk.set_fault(fault);
            const bool made = fault == Fault::none || (fault == Fault::full && change.made_when_full);
            EXPECT_EQ(change.change(disk, folder), made);
            if (!made) {
                EXPECT_EQ(folder.read(L"profile"), old_bytes);
                EXPECT_EQ(folder.read(L"spare"), "a spare copy");
                EXPECT_FALSE(exists(folder, L"folder"));
            }
        }
    }
}

// Only the named files of the folder have the fault; other files, and
// everything outside the folder, are written as on a sound disk.
TEST(FaultyDiskFileSystem, OnlyTheNamedFilesOfTheFolderHaveTheFault)
{
    TemporaryFolder folder;
    TemporaryFolder elsewhere;
    FaultyDiskFileSystem disk(folder_of(folder));
    for (const Fault fault : {Fault::full, Fault::read_only}) {
        SCOPED_TRACE(name_of(fault));
        disk.set_fault(fault, {L"profile"});
        const auto faulty = disk.open_output(folder.path(L"profile"));
        EXPECT_FALSE(faulty && write_through(faulty));
        const std::vector<std::wstring> sound = {folder.path(L"options"), elsewhere.path(L"profile")};
        for (const std::wstring& path : sound) {
            SCOPED_TRACE(kq::system_tools::to_utf8(path));
            const auto out = disk.open_output(path);
            ASSERT_TRUE(out);
            EXPECT_TRUE(write_through(out));
        }
        EXPECT_EQ(folder.read(L"options"), "a new save\n");
        EXPECT_EQ(elsewhere.read(L"profile"), "a new save\n");
        // A copy is judged by where it goes.
        EXPECT_FALSE(disk.copy_file(folder.path(L"options"), folder.path(L"profile"), true));
        EXPECT_TRUE(disk.copy_file(folder.path(L"options"), folder.path(L"copy"), true));
        EXPECT_FALSE(exists(folder, L"profile"));
    }
}
