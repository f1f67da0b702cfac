#pragma once

#include "kq/system_tools/BaseClock.h"
#include "kq/system_tools/BaseTimer.h"

namespace kq::system_tools {

// Adds the microseconds between updates to its total. The clock already
// counts microseconds, so no scaling can overflow however long a run lasts.
class SimpleTimer : public BaseTimer
{
public:
    explicit SimpleTimer(BaseClock& clock = system_clock());

    void update() override;
    void restart() override;

private:
    BaseClock& m_clock;
    int64_t m_last;
};

} // namespace kq::system_tools
