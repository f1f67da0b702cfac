/*
 * Tests how input events flow. A device changes an input's value and posts a changed event, plus
 * pressed or released, to its handler's current context. The context hands each event to the
 * listeners subscribed to its InputKey, in subscription order. TestDevice is a minimal device
 * whose update only logs, and RecordingInputListener turns each delivery into a log line compared
 * against the expected order.
 */
#include <gtest/gtest.h>

#include <memory>

#include "RecordingInputListener.h"
#include "kq/input_system/AnalogInput.h"
#include "kq/input_system/BaseInputDevice.h"
#include "kq/input_system/DiscreteInput.h"
#include "kq/input_system/InputContext.h"
#include "kq/input_system/InputEventHandler.h"
#include "kq/input_system/InputEventKind.h"
#include "kq/input_system/InputSystem.h"

using namespace kq::input_system;
using namespace kq::input_system::testing;

namespace {

// A device of type 5 with button 0 and axis 1, set from the test; its update
// writes its tag into the log.
class TestDevice : public BaseInputDevice
{
public:
    // The 5 passed to the base is the first number of every key this device posts.
    TestDevice(Log* log, std::string tag)
        : BaseInputDevice(5)
        , m_log(log)
        , m_tag(std::move(tag))
    {
        add_input(std::make_shared<DiscreteInput>(0));
        add_input(std::make_shared<AnalogInput>(1));
    }

    // change_value posts events, and only when the value actually differs.
    void set(int32_t input_id, int32_t value) { change_value(input_id, value); }
    void update() override { m_log->push_back("update " + m_tag); }

private:
    Log* m_log;
    std::string m_tag;
};

// Builds an event as a device would post it, with the input id both in the key and in input_id.
InputEvent event_of(int32_t device, int32_t kind, int32_t input, int32_t value)
{
    InputEvent event;
    event.key = InputKey{device, kind, input};
    event.input_id = input;
    event.value = value;
    return event;
}

} // namespace

TEST(InputContext, DeliversToTheSubscribersOfTheKeyInOrder)
{
    Log log;
    auto first = std::make_shared<RecordingInputListener>(&log, "first");
    auto second = std::make_shared<RecordingInputListener>(&log, "second");
    InputContext context;
    // second subscribes before first for {7, 0, 8}, so it hears first: delivery follows
    // subscription order.
    context.subscribe(InputKey{7, 0, 8}, second);
    context.subscribe(InputKey{7, 0, 8}, first);
    context.subscribe(InputKey{7, 1, 0}, first);
    // Symbol subscriptions are per number: 6 receives the euro sign 0x20AC, logged as 8364, while
    // 4 has no listener.
    context.subscribe_symbols(6, first);

    context.post_event(event_of(7, 0, 8, 120));
    context.post_event(event_of(7, 0, 9, 30)); // nobody listens
    context.post_event(event_of(7, 2, 0, 0));  // nobody listens
    context.post_event(event_of(7, 1, 0, 1));
    context.post_symbol(6, 0x20AC);
    context.post_symbol(4, 65); // nobody listens
    EXPECT_EQ(log, (Log{"second 7 0 8 120", "first 7 0 8 120", "first 7 1 0 1", "first symbol 8364"}));
}

TEST(InputEventHandler, TheFirstContextStaysCurrent)
{
    InputEventHandler handler;
    EXPECT_FALSE(handler.current_context());
    // The first context created becomes current; later ones, even with a new id, do not replace
    // it.
    const auto first = handler.create_context(0);
    EXPECT_EQ(handler.current_context(), first);
    const auto second = handler.create_context(1);
    EXPECT_EQ(handler.current_context(), first);
    // Creating id 1 again stores a new object in place of the old one, so there are still two
    // entries.
    const auto replacement = handler.create_context(1);
    EXPECT_NE(replacement, second);
    EXPECT_EQ(handler.contexts().at(1), replacement);
    EXPECT_EQ(handler.contexts().size(), 2u);
}

TEST(InputDevice, PostsChangesThenPressOrReleaseToTheCurrentContext)
{
    Log log;
    InputSystem system;
    auto device = std::make_shared<TestDevice>(&log, "test");
    // Before it joins a system, and before any context exists, nothing goes anywhere.
    device->set(0, 1);
    system.add_device(device);
    // Back to 0 while no context exists, so the later set to 1 is a real change.
    device->set(0, 0);
    EXPECT_EQ(device->handler(), system.handler());

    const auto context = system.create_context(0);
    auto listener = std::make_shared<RecordingInputListener>(&log);
    // Subscribing to changed, pressed and released on both inputs makes the log show which kinds
    // each change posts.
    for (int32_t kind : {iek_changed, iek_pressed, iek_released}) {
        context->subscribe(InputKey{5, kind, 0}, listener);
        context->subscribe(InputKey{5, kind, 1}, listener);
    }
    device->set(0, 1);
    device->set(0, 1); // no change
    device->set(0, 0);
    device->set(1, -3);
    device->set(1, 0);
    device->set(7, 1); // no such input
    // Discrete input 0 posts changed then pressed (kind 1) on going to 1, and changed then
    // released (kind 2) on going to 0. Analog input 1 posts only changed, for -3 and 0. The repeat
    // and the unknown input 7 post nothing.
    EXPECT_EQ(log, (Log{"heard 5 0 0 1", "heard 5 1 0 1", "heard 5 0 0 0", "heard 5 2 0 0", "heard 5 0 1 -3",
                        "heard 5 0 1 0"}));
}

TEST(InputSystem, UpdatesDevicesInTheOrderTheyWereAdded)
{
    Log log;
    InputSystem system;
    for (const char* tag : {"keyboard", "mouse", "characters"}) {
        system.add_device(std::make_shared<TestDevice>(&log, tag));
    }
    system.update_devices();
    EXPECT_EQ(log, (Log{"update keyboard", "update mouse", "update characters"}));
}
