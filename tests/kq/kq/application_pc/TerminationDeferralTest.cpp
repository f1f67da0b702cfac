/*
 * Checks that TerminationDeferral holds SIGTERM and SIGINT while it lives, and lets them through
 * on release() or at its end. Counting handlers are installed for each case and put back
 * afterwards.
 */
#include <gtest/gtest.h>

#include <csignal>

#include "kq/application_pc/TerminationDeferral.h"

namespace {

volatile std::sig_atomic_t g_arrived = 0;

void count_signal(int)
{
    // The count tells how many deliveries reached the handler.
    g_arrived = g_arrived + 1;
}

// Our own handlers for the two signals while a test runs.
class CountingHandlers
{
public:
    CountingHandlers()
    {
        // Reset first, so that each case counts from zero.
        g_arrived = 0;
        m_term = std::signal(SIGTERM, count_signal);
        m_int = std::signal(SIGINT, count_signal);
    }
    ~CountingHandlers()
    {
        std::signal(SIGTERM, m_term);
        std::signal(SIGINT, m_int);
    }

private:
    void (*m_term)(int);
    void (*m_int)(int);
};

} // namespace

TEST(TerminationDeferral, HeldSignalsArriveOnceReleased)
{
    for (int signal_number : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal_number);
        const CountingHandlers handlers;
        kq::application_pc::TerminationDeferral deferral;
        std::raise(signal_number);
        std::raise(signal_number);
        EXPECT_EQ(g_arrived, 0);
        deferral.release();
        // Standard signals do not queue: two requests arrive as one.
        EXPECT_EQ(g_arrived, 1);
        // A second release has nothing held back, and the signal raised after it arrives at once.
        deferral.release();
        std::raise(signal_number);
        EXPECT_EQ(g_arrived, 2);
    }
}

TEST(TerminationDeferral, TheEndOfItsLifeReleasesToo)
{
    const CountingHandlers handlers;
    {
        kq::application_pc::TerminationDeferral deferral;
        // Held until the deferral's scope closes.
        std::raise(SIGTERM);
        EXPECT_EQ(g_arrived, 0);
    }
    EXPECT_EQ(g_arrived, 1);
}
