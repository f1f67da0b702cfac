#pragma once

#include "ho_game/flow/BaseJobRunner.h"

namespace kq::test_support {

// Runs each job inside start, on the caller's thread, from the random state
// a new thread starts with; the caller's state is put back afterwards, so the
// main thread draws as it would with the job on a thread of its own. Nothing
// is ever held. What a job throws reaches the caller of start.
class InlineJobRunner : public ho_game::BaseJobRunner
{
public:
    void start(Job job) override;
    bool is_held() const override { return false; }
    void wait() override {}

    // Runs the job as on a new thread: from seed 1, the caller's random state kept.
    static void run_as_new_thread(const Job& job);
};

} // namespace kq::test_support
