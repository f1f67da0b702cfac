/*
 * Tests TextureLock, a scoped object that locks an area of a device texture when built and unlocks
 * it when destroyed, holding a shared reference to the texture in between. The recording device
 * logs every call, so the tests compare exact call sequences.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "support/RecordingGraphicsDevice.h"
#include "kq/Exception.h"
#include "kq/graphics/TextureLock.h"

using kq::graphics::TextureLock;
using kq::test_support::RecordingGraphicsDevice;
using kq::test_support::RecordingTexture;

TEST(TextureLock, LocksTheAreaForItsScopeAndUnlocksWhenAnExceptionLeavesIt)
{
    RecordingGraphicsDevice device;
    auto texture = device.create_texture();
    texture->allocate(8, 4, kq::graphics::tf_rgba8);
    // This raw pointer stays usable after texture.reset() only because the lock still owns a
    // reference.
    const auto* recorded = static_cast<const RecordingTexture*>(texture.get());
    std::weak_ptr<kq::graphics::DeviceTexture> watch = texture;
    // Drops the create and allocate entries so the log holds only what the lock does.
    device.clear_calls();

    try {
        const TextureLock lock(texture, 8, 4);
        texture.reset(); // the lock keeps the texture alive
        ASSERT_FALSE(watch.expired());
        EXPECT_TRUE(recorded->is_locked());
        throw std::runtime_error("leaving the scope");
    } catch (const std::runtime_error&) {
    }
    // Unwinding ran the lock's destructor, which unlocked and released the last reference, so the
    // texture is gone.
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(device.calls(), (std::vector<std::string>{"lock(texture#1, 0, 0, 8, 4, 1)", "unlock(texture#1)"}));
}

TEST(TextureLock, AFailedLockLeavesNothingToUnlock)
{
    RecordingGraphicsDevice device;
    const auto texture = device.create_texture();
    texture->allocate(8, 4, kq::graphics::tf_rgba8);
    device.clear_calls();
    // An area of 16x4 exceeds the 8x4 texture, so the constructor throws, no lock object exists to
    // be destroyed, and no unlock is logged.
    EXPECT_THROW(TextureLock(texture, 16, 4), kq::Exception); // larger than the texture
    EXPECT_TRUE(device.calls_starting_with("unlock").empty());
    EXPECT_THROW(TextureLock(nullptr, 1, 1), kq::Exception);
}
