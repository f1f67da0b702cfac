/*
 * Runs each job inline, inside a scoped guard that saves the caller's generator state, seeds the
 * generator with new_thread_seed, and restores the saved state afterwards.
 */
#include "support/InlineJobRunner.h"

#include "kq/CRandom.h"

namespace kq::test_support {

namespace {

// A new thread's generator starts as if seeded with 1.
constexpr uint32_t new_thread_seed = 1;

class RandomStateKeeper
{
public:
    RandomStateKeeper()
        : m_saved(crand_state())
    {
        csrand(new_thread_seed);
    }
    // Restored in the destructor, so a job that throws still leaves the caller's state as it was.
    ~RandomStateKeeper() { csrand(m_saved); }

    RandomStateKeeper(const RandomStateKeeper&) = delete;
    RandomStateKeeper& operator=(const RandomStateKeeper&) = delete;

private:
    uint32_t m_saved;
};

} // namespace

void InlineJobRunner::start(Job job)
{
    run_as_new_thread(job);
}

void InlineJobRunner::run_as_new_thread(const Job& job)
{
    const RandomStateKeeper keeper;
    job();
}

} // namespace kq::test_support
