#pragma once

#include <functional>

#include "kq/system_tools/SimpleTimer.h"

namespace kq::user_interface_pc {

// Drives an animated cursor from the named-timer registry, which the
// application advances once a frame on the main thread.
class AnimatedCursorTimer : public system_tools::SimpleTimer
{
public:
    using Callback = std::function<void(uint64_t total_microseconds)>;

    explicit AnimatedCursorTimer(Callback callback, system_tools::BaseClock& clock = system_tools::system_clock());

    // Measures, then hands the total time to the callback.
    void update() override;

private:
    Callback m_callback;
};

} // namespace kq::user_interface_pc
