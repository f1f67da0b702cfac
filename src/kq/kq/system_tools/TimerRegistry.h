#pragma once

#include <map>
#include <memory>
#include <string>

#include "kq/system_tools/BaseTimer.h"

namespace kq::system_tools {

// Named timers that the application advances once a frame. Main thread only.
class TimerRegistry
{
public:
    using Timers = std::map<std::string, std::shared_ptr<BaseTimer>>;

    static TimerRegistry& instance();

    // In name order.
    void update_all();
    // Zeroes every total and restarts every timer, in name order.
    void reset_all();

    Timers& timers() { return m_timers; }

private:
    Timers m_timers;
};

} // namespace kq::system_tools
