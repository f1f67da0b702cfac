#include <gtest/gtest.h>

#include <string>

#include "kq/base_game/SaveFailureNotice.h"

using kq::base_game::SaveFailureNotice;

// Saves in order ('s' worked, 'f' failed, 'a' the last save asks to be
// told again, '?' the caller asks whether to tell): the answers, 'y' or 'n'.
TEST(SaveFailureNotice, TellsOncePerRunOfFailures)
{
    const std::pair<std::string, std::string> cases[] = {
        {"?", "n"},
        {"s?", "n"},
        {"f??", "yn"},
        {"f?f?f?", "ynn"},
        {"f?s?f?", "yny"},
        {"ffs?", "n"},
        {"f?sf?", "yy"},
        {"f?f?a?", "yny"},
        {"fa?a?", "yy"},
        {"a?", "n"},
        {"f?sa?", "yn"},
    };
    for (const auto& [saves, answers] : cases) {
        SCOPED_TRACE(saves);
        SaveFailureNotice notice;
        std::string told;
        for (const char save : saves) {
            if (save == '?') {
                const bool due = notice.is_due();
                told += notice.take() ? 'y' : 'n';
                EXPECT_EQ(due, told.back() == 'y');
            } else if (save == 'a') {
                notice.tell_again();
            } else {
                notice.record(save == 's');
            }
        }
        EXPECT_EQ(told, answers);
    }
}
