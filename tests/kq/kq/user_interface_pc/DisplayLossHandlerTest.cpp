#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "kq/kq/file_system/TemporaryFolder.h"
#include "kq/system_tools/Utf8.h"
#include "kq/user_interface_pc/DisplayLossHandler.h"

using kq::user_interface_pc::DisplayLossHandler;

// The save runs once, before the process ends with a message saying what
// became of the progress; a save that fails still ends it.
TEST(DisplayLossHandlerDeathTest, SavesOnceThenEndsTheProcess)
{
    const kq::test::TemporaryFolder folder;
    const std::string marker = kq::system_tools::to_utf8(folder.path(L"saved"));
    EXPECT_EXIT(
        {
            DisplayLossHandler::install([&marker] {
                std::ofstream out(marker, std::ios::app);
                out << "saved\n" << std::flush;
                // An error while saving comes back here: no second save.
                DisplayLossHandler::lose("again");
            });
            DisplayLossHandler::lose("the display went");
        },
        ::testing::ExitedWithCode(1), "The game ends: again. Nothing could be saved.");
    EXPECT_EQ(folder.read(L"saved"), "saved\n");

    EXPECT_EXIT(
        {
            DisplayLossHandler::install([] {});
            DisplayLossHandler::lose("the display went");
        },
        ::testing::ExitedWithCode(1), "The game ends: the display went. The progress and the options were saved.");
    EXPECT_EXIT(
        {
            DisplayLossHandler::install([] { throw std::runtime_error("disk full"); });
            DisplayLossHandler::lose("the display went");
        },
        ::testing::ExitedWithCode(1), "The game ends: the display went. Nothing could be saved.");
}
