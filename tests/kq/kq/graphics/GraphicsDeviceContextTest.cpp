/*
 * Tests the registry that maps small device indices to graphics devices. Adding a device fills the
 * lowest empty slot and writes that slot into the device's m_registry_index. Removing clears a
 * slot only when the slot named by the device's index holds that same device. For an empty or
 * unknown index, find_device gives null and device throws with the index in its message. The
 * static current registry resolves a resource id's device index, and freed slots stay counted in
 * slot_count.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/RecordingGraphicsDevice.h"
#include "kq/Exception.h"
#include "kq/graphics/GraphicsDeviceContext.h"

using kq::graphics::GraphicsDeviceContext;
using kq::resource_manager::ResourceID;
using kq::test_support::RecordingGraphicsDevice;

namespace {

// Runs action and returns the formatted message of a thrown kq::Exception, or a marker text when
// nothing is thrown; other exception types pass through.
std::string failure_text(const std::function<void()>& action)
{
    try {
        action();
    } catch (const kq::Exception& e) {
        return e.message().format();
    }
    return "(nothing thrown)";
}

} // namespace

TEST(GraphicsDeviceContext, AddFillsTheLowestEmptySlotAndWritesItIntoTheDevice)
{
    GraphicsDeviceContext registry;
    RecordingGraphicsDevice first;
    RecordingGraphicsDevice second;
    RecordingGraphicsDevice third;
    // A stale index such as 77 is overwritten by add_device.
    first.m_registry_index = 77;
    registry.add_device(&first);
    registry.add_device(&second);
    EXPECT_EQ(first.m_registry_index, 0);
    EXPECT_EQ(second.m_registry_index, 1);

    // Removing empties slot 0 but keeps it, so slot_count stays at 2.
    registry.remove_device(&first);
    EXPECT_EQ(registry.find_device(0), nullptr);
    EXPECT_EQ(registry.find_device(1), &second);

    // The freed slot 0 is taken before a new one is appended.
    third.m_registry_index = 9;
    registry.add_device(&third);
    EXPECT_EQ(third.m_registry_index, 0);
    EXPECT_EQ(&registry.device(0), &third);
    EXPECT_EQ(registry.slot_count(), 2u);

    // With no empty slot left, the device is appended as slot 2.
    registry.add_device(&first);
    EXPECT_EQ(first.m_registry_index, 2);
    EXPECT_EQ(registry.slot_count(), 3u);
}

TEST(GraphicsDeviceContext, RemovingOnlyClearsTheSlotOfThatDevice)
{
    GraphicsDeviceContext registry;
    RecordingGraphicsDevice device;
    RecordingGraphicsDevice stranger;
    registry.add_device(&device);
    stranger.m_registry_index = 0; // claims slot 0 without being in it
    // Removal goes by the device's stored index and checks that the slot holds that very device,
    // so slot 0 keeps device, and a null device changes nothing.
    registry.remove_device(&stranger);
    registry.remove_device(nullptr);
    EXPECT_EQ(registry.find_device(0), &device);
}

TEST(GraphicsDeviceContext, ADeviceIndexThatNamesNoDeviceThrowsNamingTheIndex)
{
    GraphicsDeviceContext registry;
    RecordingGraphicsDevice device;
    registry.add_device(&device);
    // Adding the same device twice fills slots 0 and 1 and leaves its index at 1, so slot 0 still
    // holds it after the removal.
    registry.add_device(&device);
    registry.remove_device(&device); // slot 1 (its index now) is empty

    EXPECT_EQ(registry.find_device(1), nullptr);
    EXPECT_EQ(registry.find_device(200), nullptr);
    for (const int index : {1, 7, 254, 255}) {
        // Covers an empty slot, an index past the last slot and the top two uint8_t values; each
        // message names the index that was asked for.
        const std::string text = failure_text([&] { registry.device(uint8_t(index)); });
        EXPECT_NE(text.find("device index " + std::to_string(index)), std::string::npos) << text;
    }
    EXPECT_THROW(registry.add_device(nullptr), kq::Exception);
}

TEST(GraphicsDeviceContext, DeviceOfAnIdUsesTheCurrentRegistry)
{
    const ResourceID id("rt_texture", "a.png", 0);
    GraphicsDeviceContext::set_current(nullptr);
    // With no current registry the error still names the id's device index, 0.
    const std::string text = failure_text([&] { GraphicsDeviceContext::device_of(id); });
    EXPECT_NE(text.find("device index 0"), std::string::npos) << text;

    auto registry = std::make_shared<GraphicsDeviceContext>();
    RecordingGraphicsDevice device;
    registry->add_device(&device);
    GraphicsDeviceContext::set_current(registry);
    EXPECT_EQ(GraphicsDeviceContext::current(), registry);
    EXPECT_EQ(&GraphicsDeviceContext::device_of(id), &device);
    // ResourceID::no_device names no slot, so device_of throws even while a registry is current.
    EXPECT_THROW(GraphicsDeviceContext::device_of(ResourceID("rt_texture", "a.png", ResourceID::no_device)),
                 kq::Exception);
    GraphicsDeviceContext::set_current(nullptr);
}

TEST(GraphicsDeviceContext, NoSlotBeyondTheLastIndexAResourceIdCanName)
{
    GraphicsDeviceContext registry;
    std::vector<std::unique_ptr<RecordingGraphicsDevice>> devices;
    // Indices are handed out in order, so max_devices devices fill 0 to 254.
    for (size_t i = 0; i < GraphicsDeviceContext::max_devices; ++i) {
        devices.push_back(std::make_unique<RecordingGraphicsDevice>());
        registry.add_device(devices.back().get());
    }
    EXPECT_EQ(devices.back()->m_registry_index, 254);
    RecordingGraphicsDevice one_more;
    one_more.m_registry_index = 3;
    // A full registry refuses the add and leaves the device's stored index untouched.
    EXPECT_THROW(registry.add_device(&one_more), kq::Exception);
    EXPECT_EQ(one_more.m_registry_index, 3);

    registry.remove_device(devices[100].get());
    // Freeing slot 100 makes room again, and 100 is then the lowest empty slot.
    registry.add_device(&one_more);
    EXPECT_EQ(one_more.m_registry_index, 100);
}
