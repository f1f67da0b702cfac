#pragma once

#include <cstdint>
#include <memory>

#include "kq/resource_manager/BaseResourceContext.h"
#include "kq/resource_manager/ResourceContextManager.h"

namespace kq::sound_system {

// Creates the sounds of the four sound types on the device their id names.
// A sound keeps its stream: it reads from it while it streams and creates
// itself anew from it after a stop. Sounds record no byte size.
class SoundResourceContext : public resource_manager::BaseResourceContext
{
public:
    explicit SoundResourceContext(std::shared_ptr<resource_manager::BaseResourceStreamManager> stream_manager);

    // Throws "Sound resource not found" for a missing file and the engine
    // exception naming the index for a device index without a device; empty
    // for a 3D type on a device without 3D and for any other type.
    std::shared_ptr<resource_manager::BaseResource> on_create_resource(
        const resource_manager::ResourceID& id) override;
};

// The application's part: one context entered under the four types, in order.
std::shared_ptr<SoundResourceContext> register_sound_resource_context(
    resource_manager::ResourceContextManager& manager,
    const std::shared_ptr<resource_manager::BaseResourceStreamManager>& stream_manager);

// Unloads the sounds of the four types of one device, in the order of the
// types, before that device is released.
void unload_sound_resources(resource_manager::ResourceContextManager& manager, uint8_t device_index);

} // namespace kq::sound_system
