#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "kq/kq/file_system/TemporaryFolder.h"
#include "kq/system_tools/Utf8.h"
#include "kq/user_interface_pc/DisplayLossHandler.h"

using kq::user_interface_pc::DisplayLossHandler;

namespace {

// A save that logs its start, then: 's' works, 'f' fails, 't' throws, 'l'
// meets a second loss on its own thread, 'w' works while another thread
// meets one; '-' is no save at all.
DisplayLossHandler::Save save(char how, const std::string& part, const std::string& log)
{
    if (how == '-') {
        return nullptr;
    }
    return [how, part, log] {
        std::ofstream(log, std::ios::app) << part << "\n" << std::flush;
        switch (how) {
        case 't':
            throw std::runtime_error("disk full");
        case 'l':
            DisplayLossHandler::lose("again");
        case 'w': {
            std::thread([] { DisplayLossHandler::lose("again, elsewhere"); }).detach();
            // Room for the other thread to reach the handler first.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            return true;
        }
        default:
            return how == 's';
        }
    };
}

} // namespace

// The saves run once each, in order, before the process ends with a message
// saying what became of each part: a second loss during them neither saves
// again nor tells a part that ran as one that did not.
TEST(DisplayLossHandlerDeathTest, SavesOnceThenTellsWhatWasSavedAndEndsTheProcess)
{
    struct Case
    {
        const char* saves;  // the progress's, the options'
        const char* told;
        const char* log;
    };
    const Case cases[] = {
        {"ss", "The progress and the options were saved.", "progress\noptions\n"},
        {"fs", "The progress could not be saved; the options were saved.", "progress\noptions\n"},
        {"st", "The progress was saved; the options could not be saved.", "progress\noptions\n"},
        {"tf", "Nothing could be saved.", "progress\noptions\n"},
        {"--", "Nothing could be saved.", ""},
        {"s-", "The progress was saved; the options could not be saved.", "progress\n"},
        {"ls", "The progress may not have been saved; the options could not be saved.", "progress\n"},
        {"sl", "The progress was saved; the options may not have been saved.", "progress\noptions\n"},
        {"fl", "The progress could not be saved; the options may not have been saved.", "progress\noptions\n"},
        {"ws", "The progress and the options were saved.", "progress\noptions\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saves);
        const kq::test::TemporaryFolder folder;
        const std::string log = kq::system_tools::to_utf8(folder.path(L"log"));
        EXPECT_EXIT(
            {
                DisplayLossHandler::install({save(c.saves[0], "progress", log), save(c.saves[1], "options", log)});
                DisplayLossHandler::lose("the display went");
            },
            ::testing::ExitedWithCode(1), std::string("The game ends: the display went\\. ") + c.told + "\n");
        EXPECT_EQ(folder.read(L"log"), c.log);
    }
}
