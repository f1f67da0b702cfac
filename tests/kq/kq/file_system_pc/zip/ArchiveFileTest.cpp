/*
 * Tests ArchiveFile, which reads from a position in a file on disk: read_at returns the number of
 * bytes it got, fewer at the file's end and none past it, and open refuses a directory or a
 * missing path.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "kq/file_system_pc/zip/ArchiveFile.h"

using kq::file_system_pc::zip::ArchiveFile;

TEST(ArchiveFileTest, ReadsAtPositionsAndStopsAtTheEnd)
{
    const std::string path = ::testing::TempDir() + "kq_archive_file_test";
    std::ofstream(path, std::ios::binary) << "0123456789";
    const auto file = ArchiveFile::open(path);
    ASSERT_TRUE(file);
    char buffer[16] = {};
    EXPECT_EQ(file->read_at(7, buffer, 2), 2u);
    EXPECT_EQ(std::string(buffer, 2), "78");
    // Reads at a position leave no file position behind.
    EXPECT_EQ(file->read_at(2, buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), "234");
    // Asking for 16 bytes at 8 in a 10-byte file gives only the last 2.
    EXPECT_EQ(file->read_at(8, buffer, 16), 2u);
    EXPECT_EQ(file->read_at(20, buffer, 4), 0u);
    std::remove(path.c_str());
}

TEST(ArchiveFileTest, OnlyRegularFilesOpen)
{
    EXPECT_FALSE(ArchiveFile::open(::testing::TempDir()));
    EXPECT_FALSE(ArchiveFile::open("/no/such/archive.wqs"));
}
