#pragma once

namespace kq::application {

// What happens when the process dies of an unhandled failure: a report and
// the link file.
class BaseCrashHandler
{
public:
    virtual ~BaseCrashHandler() = default;

    // Once, first thing at start-up, on the main thread.
    virtual void install() = 0;
};

} // namespace kq::application
