/*
 * Builds sound resources for the resource manager. on_create_resource opens the id's stream, finds
 * the device at the id's device index in the sound device registry, and asks that device for a 2D
 * or 3D sound. The sound is given the id and created from the stream, streamed when the type is
 * one of the two streamed types. register_sound_resource_context enters one shared context under
 * all four type ids, and unload_sound_resources walks the same four ids so each context unloads
 * one device's sounds.
 */
#include "kq/sound_system/SoundResourceContext.h"

#include <string>

#include "kq/Exception.h"
#include "kq/sound_system/BaseSound2D.h"
#include "kq/sound_system/BaseSound3D.h"
#include "kq/sound_system/BaseSoundDevice.h"
#include "kq/sound_system/SoundDeviceRegistry.h"
#include "kq/sound_system/SoundResourceTypes.h"

namespace kq::sound_system {

SoundResourceContext::SoundResourceContext(
    std::shared_ptr<resource_manager::BaseResourceStreamManager> stream_manager)
    : BaseResourceContext(std::move(stream_manager))
{
}

std::shared_ptr<resource_manager::BaseResource> SoundResourceContext::on_create_resource(
    const resource_manager::ResourceID& id)
{
    const std::shared_ptr<std::istream> stream = stream_manager()->open_input(id);
    if (!stream) {
        KQ_THROW_UNREACHABLE("Sound resource not found");
    }
    // Looked up only after the stream has opened, so a missing file is reported before a missing
    // device.
    BaseSoundDevice* device = sound_device_by_index(id.device_index());
    if (device == nullptr) {
        KQ_THROW_UNREACHABLE("no sound device with index " + std::to_string(id.device_index()));
    }
    const low_level_logic::NamedId& type = id.type();
    if (type == sound_2d_type_id() || type == streamed_sound_2d_type_id()) {
        const std::shared_ptr<BaseSound2D> sound = device->create_sound_2d();
        // An empty result from the device passes through as an empty resource rather than an
        // exception.
        if (!sound) {
            return nullptr;
        }
        sound->set_id(id);
        sound->create(stream, type == streamed_sound_2d_type_id());
        return sound;
    }
    if (type == sound_3d_type_id() || type == streamed_sound_3d_type_id()) {
        const std::shared_ptr<BaseSound3D> sound = device->create_sound_3d();
        if (!sound) {
            return nullptr;
        }
        sound->set_id(id);
        sound->create(stream, type == streamed_sound_3d_type_id());
        return sound;
    }
    // A type outside the four sound types gets an empty resource.
    return nullptr;
}

std::shared_ptr<SoundResourceContext> register_sound_resource_context(
    resource_manager::ResourceContextManager& manager,
    const std::shared_ptr<resource_manager::BaseResourceStreamManager>& stream_manager)
{
    auto context = std::make_shared<SoundResourceContext>(stream_manager);
    manager.contexts()[sound_2d_type_id()] = context;
    manager.contexts()[streamed_sound_2d_type_id()] = context;
    manager.contexts()[sound_3d_type_id()] = context;
    manager.contexts()[streamed_sound_3d_type_id()] = context;
    return context;
}

void unload_sound_resources(resource_manager::ResourceContextManager& manager, uint8_t device_index)
{
    for (const low_level_logic::NamedId* type :
         {&sound_2d_type_id(), &streamed_sound_2d_type_id(), &sound_3d_type_id(), &streamed_sound_3d_type_id()}) {
        // A type with no context entered is skipped; when one context sits under all four types,
        // unload_device is called on it four times for the same device.
        if (const std::shared_ptr<resource_manager::BaseResourceContext> context = manager.contexts().find(*type)) {
            context->unload_device(device_index);
        }
    }
}

} // namespace kq::sound_system
