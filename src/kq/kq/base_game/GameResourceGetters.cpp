/*
 * Fetches game resources through the current resource context manager and returns nothing when no
 * manager is current.
 */
#include "kq/base_game/GameResourceGetters.h"

#include "kq/base_game/GameResourceTypes.h"
#include "kq/graphics/DeviceTexture.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/sound_system/BaseSound3D.h"
#include "kq/sound_system/SoundResourceTypes.h"

namespace kq::base_game {

std::shared_ptr<graphics::DeviceTexture> get_logo(const std::string& name)
{
    const std::shared_ptr<resource_manager::ResourceContextManager> manager =
        resource_manager::ResourceContextManager::current();
    if (!manager) {
        return nullptr;
    }
    // A resource of another type stored under the same id comes back from the cast as null rather
    // than throwing.
    return std::dynamic_pointer_cast<graphics::DeviceTexture>(
        manager->get_resource(resource_manager::ResourceID(rt_logo_id(), name, 0)));
}

void append_sound_3d(std::vector<std::shared_ptr<sound_system::BaseSound3D>>& sounds, const std::string& name)
{
    const std::shared_ptr<resource_manager::ResourceContextManager> manager =
        resource_manager::ResourceContextManager::current();
    if (!manager) {
        return;
    }
    // This id is used only for the checks below; the sound itself is fetched by name on device 0.
    const resource_manager::ResourceID id(sound_system::sound_3d_type_id(), name, 0);
    const std::shared_ptr<resource_manager::BaseResourceContext> context = manager->context_for(id);
    // The sound context treats a missing file as unreachable; asking its
    // stream manager first skips only that and keeps other failures visible.
    if (!context || (!context->is_cached(id) && !context->stream_manager()->open_input(id))) {
        return;
    }
    // get_sound_3d may still return null, which leaves the list unchanged.
    if (std::shared_ptr<sound_system::BaseSound3D> sound = sound_system::get_sound_3d(name, 0)) {
        sounds.push_back(std::move(sound));
    }
}

} // namespace kq::base_game
