#pragma once

#include "ho_game/flow/BaseJobRunner.h"

namespace kq::test_support {

// Keeps a started job until the test releases it, so a test acts while a job
// is under way. Like the thread runner, it lets a held job end before the
// next one starts and before a wait returns: start and wait run a job still
// held, on the caller's thread.
class HeldJobRunner : public ho_game::BaseJobRunner
{
public:
    void start(Job job) override;
    bool is_held() const override { return static_cast<bool>(m_job); }
    void wait() override;

    // Runs the held job on the caller's thread from a new thread's random
    // state, keeping the caller's; nothing when none is held.
    void run_held();
    // Runs the held job on a thread of its own and joins it.
    void run_held_on_thread();

    // Jobs started so far.
    int started() const { return m_started; }

private:
    Job m_job;
    int m_started = 0;
};

} // namespace kq::test_support
