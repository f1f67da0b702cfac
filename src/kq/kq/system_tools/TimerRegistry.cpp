/*
 * Keeps the registry as a function-local static, created on first use.
 */
#include "kq/system_tools/TimerRegistry.h"

namespace kq::system_tools {

TimerRegistry& TimerRegistry::instance()
{
    static TimerRegistry registry;
    return registry;
}

void TimerRegistry::update_all()
{
    for (auto& entry : m_timers) {
        // Empty entries in the map are skipped.
        if (entry.second) {
            entry.second->update();
        }
    }
}

void TimerRegistry::reset_all()
{
    for (auto& entry : m_timers) {
        if (entry.second) {
            entry.second->clear_totals();
            // Restarting after zeroing makes the next update measure only from the reset.
            entry.second->restart();
        }
    }
}

} // namespace kq::system_tools
