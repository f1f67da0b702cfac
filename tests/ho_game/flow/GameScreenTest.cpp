/*
 * Drives a GameScreen built over a test screen context at 1024 by 768, setting its public mode
 * flags and fields directly, then calling update, the journal methods or on_command_message and
 * reading the fields back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ho_game/flow/GameScreen.h"
#include "kq/kq/base_game/ScreenTestSupport.h"
#include "kq/user_interface/UserInterfaceMessage.h"

using kq::ho_game::GameScreen;

namespace {

class GameScreenTest : public ::testing::Test
{
protected:
    kq::base_game::testing::ScreenContext m_screens;
    // Declared after m_screens, so the context it points to is already constructed when this
    // member is built.
    GameScreen m_game{&m_screens.m_context, 1024.0f, 768.0f};
};

} // namespace

// Which clock moves, by mode, while the timer runs and while it does not.
TEST_F(GameScreenTest, TheClocksMoveOnlyWhileTheTimerRuns)
{
    struct Case
    {
        const char* name;
        bool relaxed;
        bool freeplay;
        bool running;
        float timer_after;
        float freeplay_after;
    };
    // Two updates of 0.25 move a clock by 0.5: timed mode counts m_timer down from 100 to 99.5,
    // free play counts m_freeplay_time up from 0 to 0.5 even when relaxed, and relaxed or stopped
    // moves neither.
    const Case cases[] = {
        {"relaxed", true, false, true, 100.0f, 0.0f},
        {"timed", false, false, true, 99.5f, 0.0f},
        {"free play", false, true, true, 100.0f, 0.5f},
        {"free play, relaxed", true, true, true, 100.0f, 0.5f},
        {"relaxed, stopped", true, false, false, 100.0f, 0.0f},
        {"timed, stopped", false, false, false, 100.0f, 0.0f},
        {"free play, stopped", false, true, false, 100.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_game.m_is_relaxed_mode = c.relaxed;
        m_game.m_is_freeplay_mode = c.freeplay;
        m_game.m_is_timer_running = c.running;
        // One screen serves every case, so both clocks are reset before each.
        m_game.m_timer = 100.0f;
        m_game.m_freeplay_time = 0.0f;
        m_game.update(0.25f);
        m_game.update(0.25f);
        EXPECT_EQ(m_game.m_timer, c.timer_after);
        EXPECT_EQ(m_game.m_freeplay_time, c.freeplay_after);
    }
    // The countdown goes on below zero; the screens watching it act on it.
    m_game.m_is_relaxed_mode = false;
    m_game.m_is_freeplay_mode = false;
    m_game.m_is_timer_running = true;
    m_game.m_timer = 0.1f;
    m_game.update(0.5f);
    // 0.1 minus 0.5 in float is not exactly -0.4, hence the tolerant compare.
    EXPECT_FLOAT_EQ(m_game.m_timer, -0.4f);
}

TEST_F(GameScreenTest, TheJournalKeepsOrderAndRepeats)
{
    // An empty journal keeps its active entry.
    m_game.m_active_journal_entry = "stale";
    // With no entries yet, set_active_journal_entry keeps whatever was active.
    m_game.set_active_journal_entry("merel");
    EXPECT_EQ(m_game.m_active_journal_entry, "stale");

    m_game.m_active_journal_entry.clear();
    // Each add appends, even a repeat, and makes the added key active.
    m_game.add_journal_entry("merel");
    m_game.add_journal_entry("talbrook");
    EXPECT_EQ(m_game.m_active_journal_entry, "talbrook");
    m_game.add_journal_entry("merel");
    EXPECT_EQ(m_game.m_journal_entries, (std::vector<std::string>{"merel", "talbrook", "merel"}));
    EXPECT_EQ(m_game.m_active_journal_entry, "merel");

    m_game.set_active_journal_entry("talbrook");
    EXPECT_EQ(m_game.m_active_journal_entry, "talbrook");
    // A key the journal does not hold: the first entry.
    m_game.set_active_journal_entry("quarry");
    EXPECT_EQ(m_game.m_active_journal_entry, "merel");
}

TEST_F(GameScreenTest, WindowActivationSetsAndClearsTheInactiveFlag)
{
    // Code 20 sets the flag, 21 leaves it set and 19 clears it.
    m_game.on_command_message(kq::user_interface::UserInterfaceMessage(20));
    EXPECT_TRUE(m_game.m_is_window_inactive);
    m_game.on_command_message(kq::user_interface::UserInterfaceMessage(21));
    EXPECT_TRUE(m_game.m_is_window_inactive);
    m_game.on_command_message(kq::user_interface::UserInterfaceMessage(19));
    EXPECT_FALSE(m_game.m_is_window_inactive);
}
