/*
 * Defines the four sound resource type ids as function-local statics, built once on first call and
 * returned by reference, so every caller compares against the same objects. It also gives typed
 * lookups that build a ResourceID from a type, name and device index and ask the current resource
 * context manager for it. Each getter downcasts the generic resource to the sound class it
 * expects.
 */
#include "kq/sound_system/SoundResourceTypes.h"

#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/sound_system/BaseSound2D.h"
#include "kq/sound_system/BaseSound3D.h"

namespace kq::sound_system {

namespace {

// Empty when no manager is current; otherwise whatever the manager returns for that id, cached or
// newly created.
std::shared_ptr<resource_manager::BaseResource> request(const low_level_logic::NamedId& type,
                                                        const std::string& name, uint8_t device_index)
{
    const std::shared_ptr<resource_manager::ResourceContextManager> manager =
        resource_manager::ResourceContextManager::current();
    if (!manager) {
        return nullptr;
    }
    return manager->get_resource(resource_manager::ResourceID(type, name, device_index));
}

} // namespace

const low_level_logic::NamedId& sound_2d_type_id()
{
    static const low_level_logic::NamedId id("rt_sound_2d");
    return id;
}

const low_level_logic::NamedId& streamed_sound_2d_type_id()
{
    static const low_level_logic::NamedId id("rt_streamed_sound_2d");
    return id;
}

const low_level_logic::NamedId& sound_3d_type_id()
{
    static const low_level_logic::NamedId id("rt_sound_3d");
    return id;
}

const low_level_logic::NamedId& streamed_sound_3d_type_id()
{
    static const low_level_logic::NamedId id("rt_streamed_sound_3d");
    return id;
}

std::shared_ptr<BaseSound2D> get_sound_2d(const std::string& name, uint8_t device_index)
{
    // dynamic_pointer_cast yields empty both for an empty resource and for a resource of another
    // class.
    return std::dynamic_pointer_cast<BaseSound2D>(request(sound_2d_type_id(), name, device_index));
}

std::shared_ptr<BaseSound2D> get_streamed_sound_2d(const std::string& name, uint8_t device_index)
{
    return std::dynamic_pointer_cast<BaseSound2D>(request(streamed_sound_2d_type_id(), name, device_index));
}

std::shared_ptr<BaseSound3D> get_sound_3d(const std::string& name, uint8_t device_index)
{
    return std::dynamic_pointer_cast<BaseSound3D>(request(sound_3d_type_id(), name, device_index));
}

} // namespace kq::sound_system
