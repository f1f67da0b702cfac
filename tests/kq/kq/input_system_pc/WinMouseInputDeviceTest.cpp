/*
 * Tests WinMouseInputDevice, which queues pushed input and value pairs and applies them in arrival
 * order on update. A pair posts only when the value differs. Inputs 8 and 9 post only changed,
 * while inputs 0 and 1 also post pressed or released. Pushes made by a listener during an update,
 * or by other threads, land in the queue.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "DeviceTestSupport.h"
#include "kq/input_system_pc/WinMouseInputDevice.h"

using namespace kq::input_system_pc;
using namespace kq::input_system_pc::testing;

namespace {

class Mouse : public ::testing::Test
{
protected:
    void SetUp() override { m_input.system.add_device(m_mouse); }

    Log update()
    {
        m_mouse->update();
        return m_input.take();
    }

    ListeningInputSystem m_input;
    std::shared_ptr<WinMouseInputDevice> m_mouse = std::make_shared<WinMouseInputDevice>();
};

// Pushes a move to x = 1 while it hears the first event.
class PushingListener : public kq::input_system::InputEventListener
{
public:
    explicit PushingListener(WinMouseInputDevice* mouse)
        : m_mouse(mouse)
    {
    }
    void on_input_event(const kq::input_system::InputEvent&) override
    {
        if (!m_pushed) {
            m_pushed = true;
            // A push during delivery is queued for the next update, not the one in progress.
            m_mouse->push(8, 1);
        }
    }
    void on_symbol_event(uint16_t) override {}

private:
    WinMouseInputDevice* m_mouse;
    bool m_pushed = false;
};

} // namespace

TEST_F(Mouse, PostsChangedValuesInArrivalOrder)
{
    EXPECT_TRUE(m_mouse->is_enabled());
    m_mouse->push(8, 100);
    m_mouse->push(9, 0); // as at start: nothing
    m_mouse->push(0, 1);
    m_mouse->push(8, 100); // the same x again
    m_mouse->push(8, 101);
    m_mouse->push(0, 0);
    m_mouse->push(1, 1);
    // x posts at 100 and again at 101. The repeated 100 and the y of 0 are unchanged, so they are
    // dropped.
    EXPECT_EQ(update(), (Log{"heard 7 0 8 100", "heard 7 0 0 1", "heard 7 1 0 1", "heard 7 0 8 101",
                             "heard 7 0 0 0", "heard 7 2 0 0", "heard 7 0 1 1", "heard 7 1 1 1"}));
    EXPECT_EQ(update(), Log{}) << "the queue was emptied";

    // A horizontal move leaves y alone; the same place again says nothing.
    m_mouse->push(8, 50);
    m_mouse->push(9, 0);
    EXPECT_EQ(update(), Log{"heard 7 0 8 50"});
    m_mouse->push(8, 50);
    m_mouse->push(9, 0);
    EXPECT_EQ(update(), Log{});
}

TEST_F(Mouse, AListenerMayPushWhileItHears)
{
    auto pusher = std::make_shared<PushingListener>(m_mouse.get());
    m_input.context->subscribe(kq::input_system::InputKey{7, 0, 9}, pusher);
    m_mouse->push(9, 5);
    EXPECT_EQ(update(), Log{"heard 7 0 9 5"});
    EXPECT_EQ(update(), Log{"heard 7 0 8 1"}) << "what was pushed meanwhile comes with the next update";
}

TEST_F(Mouse, PushesFromSeveralThreadsAreAllKept)
{
    constexpr int threads = 4;
    constexpr int pushes = 500;
    std::vector<std::thread> pushers;
    for (int t = 0; t < threads; ++t) {
        // Values never repeat, so each push is one change.
        pushers.emplace_back([this, t] {
            for (int i = 0; i < pushes; ++i) {
                m_mouse->push(8, 1 + t * pushes + i);
            }
        });
    }
    size_t heard = 0;
    // Updates run while the threads push, so each update takes whatever has arrived so far.
    for (int rounds = 0; rounds < 100; ++rounds) {
        heard += update().size();
    }
    for (std::thread& pusher : pushers) {
        pusher.join();
    }
    // A final update after joining collects what remained, so the total is 4 × 500 = 2000.
    heard += update().size();
    EXPECT_EQ(heard, static_cast<size_t>(threads * pushes));
}
