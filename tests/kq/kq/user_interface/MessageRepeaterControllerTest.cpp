/*
 * Checks the key repeater, which adds the elapsed time on each update and, once a delay has passed
 * and then at each interval after it, sends the held message to the focused control. The fixture
 * focuses one control and discards the log entry that focusing writes, and run turns the growth of
 * the log into the numbers of the updates that sent something. The tests cover timing, what a
 * repeat carries, which stop ends a repeat, restarting, which types may repeat, and the removal of
 * a finished repeater from the context's controller list.
 */
#include <gtest/gtest.h>

#include "UserInterfaceTestSupport.h"
#include "kq/Exception.h"
#include "kq/user_interface/MessageRepeaterController.h"

using namespace kq::user_interface;
using namespace kq::user_interface::testing;

namespace {

// A window with one focused control that logs what the repeater sends.
class Repeater : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_field = make_control("field", &m_context, &m_log, 10, 10);
        m_context.root()->add_child(m_field);
        m_context.set_focus(m_field.get());
        // set_focus wrote a focus entry; clearing leaves the log for repeats only.
        m_log.clear();
    }

    // The update numbers (from 1) on which something was sent.
    std::vector<int> run(float dt, int updates)
    {
        std::vector<int> sent;
        for (int i = 1; i <= updates; ++i) {
            const size_t before = m_log.size();
            m_repeater.update(dt);
            // Even a frame longer than the delay plus an interval must produce only one repeat,
            // and this is checked on every step.
            EXPECT_LE(m_log.size(), before + 1) << "more than one repeat in an update";
            if (m_log.size() > before) {
                sent.push_back(i);
            }
        }
        return sent;
    }

    Log m_log;
    FakeCursorSystem m_cursors;
    UserInterfaceContext m_context{nullptr, m_cursors};
    std::shared_ptr<RecordingControl> m_field;
    MessageRepeaterController m_repeater{&m_context};
};

} // namespace

TEST_F(Repeater, FirstRepeatAfterTheDelayThenAtTheInterval)
{
    struct TimingCase
    {
        const char* title;
        float dt;
        int updates;
        std::vector<int> sent;
    };
    const TimingCase cases[] = {
        {"steady 16 ms", 0.016f, 70, {47, 54, 61, 68}},
        {"steady 33 ms", 0.033f, 32, {23, 27, 31}},
        {"a whole delay in one frame", 0.75f, 3, {1, 2, 3}},
        {"long frames send one each", 0.5f, 4, {2, 3, 4}},
        {"no time passes", 0.0f, 100, {}},
    };
    // At 16 ms, 46 updates make 0.736 s and 47 make 0.752 s, so the delay is over 0.736 s and at
    // most 0.75 s, and the first repeat falls on update 47. Later repeats come every 7 updates,
    // since 6 make only 0.096 s; time left over after a repeat is not carried, or the third repeat
    // would fall on update 60. Frames of 0.5 s or 0.75 s send once per update after the delay, and
    // zero time never sends.
    for (const TimingCase& c : cases) {
        SCOPED_TRACE(c.title);
        m_log.clear();
        m_repeater.start(UserInterfaceMessage(uim_backspace));
        EXPECT_EQ(run(c.dt, c.updates), c.sent);
        // Stopping with the same message ends the repeat before the next case starts.
        m_repeater.stop(UserInterfaceMessage(uim_backspace));
    }
}

TEST_F(Repeater, RepeatsCarryOnlyTheirTypeOrCharacter)
{
    m_repeater.start(UserInterfaceMessage(uim_left, 5, 6, 7, 8));
    // One 0.75 s update reaches the delay; the point and extras are dropped, so the control's
    // message list stays empty and only the command entry appears.
    run(0.75f, 1);
    EXPECT_EQ(m_field->m_messages.size(), 0u);
    EXPECT_EQ(m_log, Log{"field.command 11"});

    m_log.clear();
    // The symbol keeps the low 16 bits of x.
    m_repeater.start(UserInterfaceMessage(uim_symbol, 0x10041, 3));
    run(0.75f, 1);
    // 0x10041 keeps 0x41, which is logged as 65.
    EXPECT_EQ(m_log, Log{"field.symbol 65"});
}

TEST_F(Repeater, StopEndsOnlyTheMessageThatRepeats)
{
    struct StopCase
    {
        const char* title;
        UserInterfaceMessage started;
        UserInterfaceMessage stopped;
        bool still_repeating;
    };
    const StopCase cases[] = {
        {"same command", UserInterfaceMessage(uim_return), UserInterfaceMessage(uim_return), false},
        {"other command", UserInterfaceMessage(uim_left), UserInterfaceMessage(uim_return), true},
        {"same character", UserInterfaceMessage(uim_symbol, 'b'), UserInterfaceMessage(uim_symbol, 'b'), false},
        {"releasing a while b repeats", UserInterfaceMessage(uim_symbol, 'b'), UserInterfaceMessage(uim_symbol, 'a'),
         true},
        {"a character for a command", UserInterfaceMessage(uim_delete), UserInterfaceMessage(uim_symbol, 10), true},
        {"a cursor message", UserInterfaceMessage(uim_up), UserInterfaceMessage(uim_cursor_move), true},
    };
    // A stop ends the repeat only for the same type and, for symbols, the same character; any
    // other message leaves it running.
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.title);
        m_repeater.start(c.started);
        m_repeater.stop(c.stopped);
        EXPECT_EQ(m_repeater.current() != nullptr, c.still_repeating);
        // clear drops the repeat whatever it is, so each case starts idle; a stop with nothing
        // repeating leaves current empty.
        m_repeater.clear();
    }
    m_repeater.stop(UserInterfaceMessage(uim_up));
    EXPECT_EQ(m_repeater.current(), nullptr);
}

TEST_F(Repeater, AStartReplacesTheRepeatAndRestartsTheDelay)
{
    m_repeater.start(UserInterfaceMessage(uim_return));
    // Half the delay passes, then the new start discards it: update 1 of the next run reaches only
    // 0.5 s again, and update 2, at 1.0 s, sends.
    run(0.5f, 1);
    m_repeater.start(UserInterfaceMessage(uim_left));
    EXPECT_EQ(run(0.5f, 2), (std::vector<int>{2}));
    EXPECT_EQ(m_log, Log{"field.command 11"});
    // Releasing the first key stops nothing.
    m_repeater.stop(UserInterfaceMessage(uim_return));
    EXPECT_EQ(m_repeater.current()->type, uim_left);
}

TEST_F(Repeater, OnlySymbolsAndCommandsRepeat)
{
    m_repeater.start(UserInterfaceMessage(uim_down));
    // Each of these types is rejected with an exception, and a rejected start leaves the earlier
    // repeat in place, as the last checks show.
    for (int32_t type : {0, 6, 7, 23, -1}) {
        EXPECT_THROW(m_repeater.start(UserInterfaceMessage(type)), kq::Exception) << type;
    }
    try {
        m_repeater.start(UserInterfaceMessage(uim_cursor_move));
    } catch (const kq::Exception& e) {
        EXPECT_NE(e.message().format().find("MessageRepeaterController(41) : Non repeateble message"),
                  std::string::npos)
            << e.message().format();
    }
    ASSERT_NE(m_repeater.current(), nullptr);
    EXPECT_EQ(m_repeater.current()->type, uim_down);
}

TEST_F(Repeater, AFinishedRepeaterLeavesTheContext)
{
    // Once in the context's controller list, the repeater is driven by update_controllers; the
    // test keeps its own pointer so it can mark the repeater finished.
    auto repeater = std::make_shared<MessageRepeaterController>(&m_context);
    m_context.controllers().push_back(repeater);
    repeater->start(UserInterfaceMessage(uim_backspace));
    m_context.update_controllers(0.75f);
    EXPECT_EQ(m_log, Log{"field.command 9"});
    repeater->m_finished = true;
    // Once m_finished is set, the next update sends nothing and removes the repeater from the
    // list.
    m_context.update_controllers(0.75f);
    EXPECT_EQ(m_log.size(), 1u);
    EXPECT_TRUE(m_context.controllers().empty());
}
