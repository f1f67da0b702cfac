#pragma once

#include <string>

namespace kq::application {

// The guard against a second running instance of the game.
class BaseInstanceLock
{
public:
    enum class Status
    {
        acquired,
        // Another process holds the guard: the game is already running.
        held_elsewhere,
        // The guard could not be taken for another reason; error() says which.
        failed,
    };

    virtual ~BaseInstanceLock() = default;

    virtual Status acquire() = 0;
    // What went wrong in the last failed acquire, for the user.
    virtual std::string error() const = 0;
    virtual void release() = 0;
};

} // namespace kq::application
