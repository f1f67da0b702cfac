/*
 * Keeps a process-wide table that maps 8-bit device indices to devices. Registering fills the
 * lowest cleared slot, or appends when none is free. Unregistering clears a slot without shrinking
 * the table, so indices held by other devices stay valid. Looking up a cleared or out-of-range
 * index returns nullptr.
 */
#include "kq/sound_system/SoundDeviceRegistry.h"

#include "kq/Exception.h"

namespace kq::sound_system {

namespace {

// Device indices are 8 bits wide.
constexpr size_t max_sound_devices = 256;

} // namespace

std::vector<BaseSoundDevice*>& sound_device_registry()
{
    // Function-local static, built on first use so devices created during static initialisation
    // can register.
    static std::vector<BaseSoundDevice*> registry;
    return registry;
}

uint8_t register_sound_device(BaseSoundDevice* device)
{
    std::vector<BaseSoundDevice*>& registry = sound_device_registry();
    // Reuses the lowest free slot first; with slots {A, null, C}, a new device gets index 1.
    for (size_t i = 0; i < registry.size(); ++i) {
        if (registry[i] == nullptr) {
            registry[i] = device;
            return static_cast<uint8_t>(i);
        }
    }
    // At 256 entries the largest index, 255, is taken, and one more could not fit in uint8_t.
    if (registry.size() >= max_sound_devices) {
        KQ_THROW_UNREACHABLE("too many sound devices");
    }
    registry.push_back(device);
    return static_cast<uint8_t>(registry.size() - 1);
}

void unregister_sound_device(BaseSoundDevice* device)
{
    // Every matching entry is cleared, and the vector keeps its size.
    for (BaseSoundDevice*& entry : sound_device_registry()) {
        if (entry == device) {
            entry = nullptr;
        }
    }
}

BaseSoundDevice* sound_device_by_index(uint8_t index)
{
    const std::vector<BaseSoundDevice*>& registry = sound_device_registry();
    // Both an index past the end and a cleared slot give nullptr.
    return index < registry.size() ? registry[index] : nullptr;
}

} // namespace kq::sound_system
