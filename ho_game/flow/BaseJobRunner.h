#pragma once

#include <functional>

namespace kq::ho_game {

// Where the game screen runs its loading jobs: on a worker thread in the game,
// on the caller's thread or at a moment of a test's choosing in tests. The
// main thread starts jobs and waits for them.
class BaseJobRunner
{
public:
    using Job = std::function<void()>;

    virtual ~BaseJobRunner();

    // Waits first for a job still held, so at most one job is ever under way.
    virtual void start(Job job) = 0;
    // True from start until a wait has seen the job end.
    virtual bool is_held() const = 0;
    // Returns once the held job has ended; at once when none is held.
    virtual void wait() = 0;
};

} // namespace kq::ho_game
