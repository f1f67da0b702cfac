#pragma once

#include <thread>

#include "ho_game/flow/BaseJobRunner.h"

namespace kq::ho_game {

// Each job on a thread of its own, which starts with the random state of any
// new thread; the thread is joined before the next start and in the destructor.
class ThreadJobRunner : public BaseJobRunner
{
public:
    ThreadJobRunner() = default;
    ~ThreadJobRunner() override;

    ThreadJobRunner(const ThreadJobRunner&) = delete;
    ThreadJobRunner& operator=(const ThreadJobRunner&) = delete;

    void start(Job job) override;
    bool is_held() const override { return m_thread.joinable(); }
    void wait() override;

private:
    std::thread m_thread;
};

} // namespace kq::ho_game
