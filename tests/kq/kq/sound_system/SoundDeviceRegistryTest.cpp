/*
 * Tests the global sound device registry, which gives each DX8SoundDevice the lowest free index
 * when it is constructed and clears that entry when it is destroyed. At most 256 entries exist,
 * and constructing one more device throws kq::Exception. silent_device builds a 3D-enabled device
 * with no output. The registry is shared by every test in the process, so the checks rely on which
 * indices are free rather than on an empty table. A last test checks a new listener's defaults.
 */
#include <gtest/gtest.h>

#include <memory>

#include "kq/Exception.h"
#include "kq/sound_system/BaseListener.h"
#include "kq/sound_system/SoundDeviceRegistry.h"
#include "kq/sound_system_dx8_pc/DX8SoundDevice.h"
#include "kq/sound_system_dx8_pc/ManualAudioOutput.h"

using namespace kq::sound_system;
using kq::sound_system_dx8_pc::DX8SoundDevice;

namespace {

std::unique_ptr<DX8SoundDevice> silent_device()
{
    return std::make_unique<DX8SoundDevice>(nullptr, true, nullptr);
}

} // namespace

TEST(SoundDeviceRegistry, IndicesAreTheFirstFreeEntries)
{
    // Other tests may leave entries behind, but index 0 must be free for the numbering below to
    // hold.
    ASSERT_TRUE(sound_device_registry().empty() || sound_device_by_index(0) == nullptr);
    auto first = silent_device();
    EXPECT_EQ(first->index(), 0);
    auto second = silent_device();
    EXPECT_EQ(second->index(), 1);
    EXPECT_EQ(sound_device_by_index(0), first.get());
    EXPECT_EQ(sound_device_by_index(1), second.get());

    // Destroying the first device frees index 0, and the next device reuses it instead of taking
    // 2.
    first.reset();
    EXPECT_EQ(sound_device_by_index(0), nullptr);
    EXPECT_EQ(sound_device_by_index(1), second.get());
    auto third = silent_device();
    EXPECT_EQ(third->index(), 0);

    // Unused indices inside the range give null rather than throwing.
    EXPECT_EQ(sound_device_by_index(200), nullptr);
    EXPECT_EQ(sound_device_by_index(255), nullptr);
    // Clearing a device that holds no entry changes nothing.
    unregister_sound_device(nullptr);
    EXPECT_EQ(sound_device_by_index(1), second.get());
}

TEST(SoundDeviceRegistry, HoldsAtMost256Devices)
{
    std::vector<std::unique_ptr<DX8SoundDevice>> devices;
    // Fills until there are 256 entries and the last one is taken; the size alone is not enough
    // because freed entries stay in the table as null.
    while (sound_device_registry().size() < 256 || sound_device_by_index(255) == nullptr) {
        devices.push_back(silent_device());
    }
    EXPECT_THROW(silent_device(), kq::Exception);
    // Destroying one device frees an entry, so the next construction succeeds.
    devices.pop_back();
    EXPECT_NO_THROW(silent_device());
}

TEST(BaseListener, Defaults)
{
    // Front has z 1 and top has y 1, with their other components summing to zero; position and
    // velocity sum to zero, and all three factors are 1.
    DX8SoundDevice device(nullptr, true, std::make_shared<kq::sound_system_dx8_pc::ManualAudioOutput>());
    const std::shared_ptr<BaseListener> listener = device.listener();
    ASSERT_TRUE(listener);
    EXPECT_EQ(listener->front().z, 1.0f);
    EXPECT_EQ(listener->front().x + listener->front().y, 0.0f);
    EXPECT_EQ(listener->top().y, 1.0f);
    EXPECT_EQ(listener->top().x + listener->top().z, 0.0f);
    EXPECT_EQ(listener->position().x + listener->position().y + listener->position().z, 0.0f);
    EXPECT_EQ(listener->velocity().x + listener->velocity().y + listener->velocity().z, 0.0f);
    EXPECT_EQ(listener->distance_factor(), 1.0f);
    EXPECT_EQ(listener->doppler_factor(), 1.0f);
    EXPECT_EQ(listener->rolloff_factor(), 1.0f);
}
