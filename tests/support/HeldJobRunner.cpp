/*
 * Holds at most one job. start and wait first run any job still held, so jobs never overlap and
 * run in the order they were started.
 */
#include "support/HeldJobRunner.h"

#include <thread>
#include <utility>

#include "support/InlineJobRunner.h"

namespace kq::test_support {

void HeldJobRunner::start(Job job)
{
    run_held();
    m_job = std::move(job);
    ++m_started;
}

void HeldJobRunner::wait()
{
    run_held();
}

void HeldJobRunner::run_held()
{
    // Taken first: the job may start the next one.
    const Job job = std::move(m_job);
    // Emptied explicitly, since a moved-from function need not be empty; is_held then reads false
    // while the job runs.
    m_job = nullptr;
    if (job) {
        InlineJobRunner::run_as_new_thread(job);
    }
}

void HeldJobRunner::run_held_on_thread()
{
    const Job job = std::move(m_job);
    m_job = nullptr;
    if (job) {
        std::thread(job).join();
    }
}

} // namespace kq::test_support
