#pragma once

#include <cstdint>
#include <vector>

namespace kq::sound_system {

class BaseSoundDevice;

// The process-wide table of sound devices; a device's position is its index.
// Entries are never removed: a destroyed device leaves a null entry that the
// next device takes. Changed only while devices are made or destroyed (on the
// main thread, with no loading job running), so it has no lock.
std::vector<BaseSoundDevice*>& sound_device_registry();

// The first free entry, or a new one; throws the engine exception when all
// 256 indices are taken.
uint8_t register_sound_device(BaseSoundDevice* device);
// The device's entry becomes null; a device without an entry changes nothing.
void unregister_sound_device(BaseSoundDevice* device);
// Null for an empty entry or an index beyond the table.
BaseSoundDevice* sound_device_by_index(uint8_t index);

} // namespace kq::sound_system
