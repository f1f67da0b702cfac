#pragma once

#include <cstdint>

namespace kq::system_tools {

// A timer accumulating microseconds; total - previous total is the last interval.
class BaseTimer
{
public:
    virtual ~BaseTimer() = default;

    virtual void update() = 0;
    // Measures from now on; the totals stay.
    virtual void restart() = 0;

    uint64_t previous_total() const { return m_previous_total; }
    uint64_t total() const { return m_total; }
    uint64_t last_interval() const { return m_total - m_previous_total; }
    void clear_totals();

protected:
    uint64_t m_previous_total = 0;
    uint64_t m_total = 0;
};

} // namespace kq::system_tools
