/*
 * Runs each job on a new thread, joining any earlier thread before each start and when destroyed.
 */
#include "ho_game/flow/ThreadJobRunner.h"

#include <utility>

namespace kq::ho_game {

ThreadJobRunner::~ThreadJobRunner()
{
    wait();
}

void ThreadJobRunner::start(Job job)
{
    wait();
    m_thread = std::thread(std::move(job));
}

void ThreadJobRunner::wait()
{
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

} // namespace kq::ho_game
