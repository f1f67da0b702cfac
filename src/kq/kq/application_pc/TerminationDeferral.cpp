/*
 * Blocks SIGTERM and SIGINT for the calling thread with pthread_sigmask and puts back the exact
 * earlier mask on the first release() or on destruction.
 */
#include "kq/application_pc/TerminationDeferral.h"

#include <pthread.h>

namespace kq::application_pc {

namespace {

sigset_t termination_signals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    return signals;
}

} // namespace

TerminationDeferral::TerminationDeferral()
{
    const sigset_t signals = termination_signals();
    // m_held stays false when blocking fails, so release() will not install an m_previous that was
    // never filled in.
    m_held = pthread_sigmask(SIG_BLOCK, &signals, &m_previous) == 0;
}

TerminationDeferral::~TerminationDeferral()
{
    release();
}

void TerminationDeferral::release()
{
    if (m_held) {
        m_held = false;
        pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
    }
}

} // namespace kq::application_pc
