/*
 * Checks TimerRegistry with RecordingTimer, which logs each update and restart by name into a
 * shared vector. The process-wide instance must start empty and accept update_all and reset_all
 * with nothing in it. A local registry must visit its timers in key order, hint before music, and
 * reset_all must leave every total at zero.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kq/system_tools/TimerRegistry.h"

using kq::system_tools::TimerRegistry;

namespace {

// update adds a fixed 10 and keeps the previous total. restart only logs, so the zero totals after
// reset_all come from reset_all itself.
class RecordingTimer : public kq::system_tools::BaseTimer
{
public:
    RecordingTimer(std::string name, std::vector<std::string>& log)
        : m_name(std::move(name))
        , m_log(log)
    {
    }

    void update() override
    {
        m_log.push_back("update " + m_name);
        m_previous_total = m_total;
        m_total += 10;
    }

    void restart() override { m_log.push_back("restart " + m_name); }

private:
    std::string m_name;
    // A reference, so the vector must outlive the timer.
    std::vector<std::string>& m_log;
};

} // namespace

TEST(TimerRegistry, ProcessWideRegistryStartsEmpty)
{
    TimerRegistry& registry = TimerRegistry::instance();
    EXPECT_TRUE(registry.timers().empty());
    registry.update_all();
    registry.reset_all();
    EXPECT_TRUE(registry.timers().empty());
}

TEST(TimerRegistry, UpdatesAndResetsInNameOrder)
{
    std::vector<std::string> log;
    TimerRegistry registry;
    auto music = std::make_shared<RecordingTimer>("music", log);
    registry.timers()["music"] = music;
    // music is inserted before hint, yet the log lists hint first: the order is the key order, not
    // the insertion order.
    registry.timers()["hint"] = std::make_shared<RecordingTimer>("hint", log);

    registry.update_all();
    registry.update_all();
    EXPECT_EQ(music->total(), 20u);
    registry.reset_all();
    EXPECT_EQ(music->total(), 0u);
    EXPECT_EQ(music->previous_total(), 0u);
    EXPECT_EQ(log, (std::vector<std::string>{"update hint", "update music", "update hint", "update music",
                                             "restart hint", "restart music"}));
}
