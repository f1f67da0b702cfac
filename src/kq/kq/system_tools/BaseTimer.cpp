/*
 * Zeroes both totals, so the last interval reads 0 as well.
 */
#include "kq/system_tools/BaseTimer.h"

namespace kq::system_tools {

void BaseTimer::clear_totals()
{
    m_previous_total = 0;
    m_total = 0;
}

} // namespace kq::system_tools
