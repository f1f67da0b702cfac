#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "ho_game/flow/ThreadJobRunner.h"
#include "kq/CRandom.h"

namespace {

using kq::ho_game::ThreadJobRunner;

// A job that ends only once released from a third thread a little later, so
// a runner that did not join would return before the job has ended.
class GatedJob
{
public:
    ThreadJobRunner::Job job()
    {
        return [this] {
            m_gate.wait();
            m_ended = true;
        };
    }

    void release_soon()
    {
        m_releaser = std::thread([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            m_open.set_value();
        });
    }

    ~GatedJob()
    {
        if (m_releaser.joinable()) {
            m_releaser.join();
        }
    }

    bool ended() const { return m_ended; }

private:
    std::promise<void> m_open;
    std::shared_future<void> m_gate = m_open.get_future().share();
    std::thread m_releaser;
    std::atomic<bool> m_ended{false};
};

} // namespace

TEST(ThreadJobRunner, JoinsTheHeldJobBeforeTheNextStartAndOnWait)
{
    ThreadJobRunner runner;
    EXPECT_FALSE(runner.is_held());
    runner.wait();

    GatedJob first;
    runner.start(first.job());
    EXPECT_TRUE(runner.is_held());
    first.release_soon();
    std::atomic<bool> second_ran{false};
    runner.start([&] { second_ran = true; });
    EXPECT_TRUE(first.ended());
    // Held until a wait sees it end, however soon it ends.
    EXPECT_TRUE(runner.is_held());
    runner.wait();
    EXPECT_TRUE(second_ran);
    EXPECT_FALSE(runner.is_held());
}

TEST(ThreadJobRunner, TheDestructorJoinsAJobUnderWay)
{
    GatedJob job;
    {
        ThreadJobRunner runner;
        runner.start(job.job());
        job.release_soon();
    }
    EXPECT_TRUE(job.ended());
}

// A job starts from the random state of any new thread, whatever the caller's.
TEST(ThreadJobRunner, EachJobStartsWithANewThreadsRandomState)
{
    kq::csrand(1);
    const int first_of_seed_one = kq::crand();
    kq::csrand(777);
    int drawn = -1;
    ThreadJobRunner runner;
    for (int job = 0; job < 2; ++job) {
        runner.start([&drawn] { drawn = kq::crand(); });
        runner.wait();
        EXPECT_EQ(drawn, first_of_seed_one) << job;
    }
}
