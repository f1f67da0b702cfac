#pragma once

namespace kq::application {

// The application object that the process entry constructs, initialises, runs
// frame by frame and destroys. Its destructor runs the shutdown.
class BaseApplication
{
public:
    virtual ~BaseApplication() = default;

    // False when the application cannot run; it is then destroyed at once.
    virtual bool init() = 0;
    // The last steps of the destruction; called by the destructor, never directly.
    virtual void shutdown() = 0;
    // One frame.
    virtual void step() = 0;
    virtual bool is_running() = 0;
};

} // namespace kq::application
