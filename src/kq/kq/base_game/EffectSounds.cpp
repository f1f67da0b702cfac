/*
 * Finds 2D sounds through the current resource context manager and plays effect sounds at a shared
 * volume, with a test hook told of each play request. find_sound gives an empty pointer when there
 * is no manager, no context for the type, or no file. Otherwise the manager supplies the resource,
 * cast to BaseSound2D.
 */
#include "kq/base_game/EffectSounds.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "kq/resource_manager/BaseResourceContext.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/sound_system/BaseSound2D.h"
#include "kq/sound_system/SoundResourceTypes.h"

namespace kq::base_game {

namespace {

std::shared_ptr<sound_system::BaseSound2D> find_sound(const low_level_logic::NamedId& type, const std::string& name)
{
    const std::shared_ptr<resource_manager::ResourceContextManager> manager =
        resource_manager::ResourceContextManager::current();
    if (!manager) {
        return nullptr;
    }
    const resource_manager::ResourceID id(type, name, 0);
    const std::shared_ptr<resource_manager::BaseResourceContext> context = manager->context_for(id);
    if (!context) {
        return nullptr;
    }
    // The sound context throws for a missing file; asking its stream manager
    // first keeps every other failure of creation visible.
    if (!context->is_cached(id) && !context->stream_manager()->open_input(id)) {
        return nullptr;
    }
    // A resource of any other type casts to an empty pointer.
    return std::dynamic_pointer_cast<sound_system::BaseSound2D>(manager->get_resource(id));
}

PlaySoundObserver& play_sound_observer()
{
    // Starts empty, so play_sound reports nothing until set_play_sound_observer gives it a target.
    static PlaySoundObserver observer;
    return observer;
}

} // namespace

float& effects_volume()
{
    static float volume = 1.0f;
    return volume;
}

float volume_in_range(float volume)
{
    // NaN would pass through std::clamp unchanged, so it is mapped to full volume first; -0.5
    // gives 0 and 1.7 gives 1.
    if (std::isnan(volume)) {
        return 1.0f;
    }
    return std::clamp(volume, 0.0f, 1.0f);
}

std::shared_ptr<sound_system::BaseSound2D> play_sound(float volume, const std::string& name)
{
    std::shared_ptr<sound_system::BaseSound2D> sound = find_sound_2d(name);
    // The observer hears of the call before playback, including calls whose sound was not found.
    if (play_sound_observer()) {
        play_sound_observer()(name, volume, sound != nullptr);
    }
    if (sound) {
        // The volume is applied as given; play_sound itself does no clamping.
        sound->set_volume(volume);
        sound->stop();
        sound->play(false);
    }
    return sound;
}

void set_play_sound_observer(PlaySoundObserver observer)
{
    play_sound_observer() = std::move(observer);
}

std::shared_ptr<sound_system::BaseSound2D> find_sound_2d(const std::string& name)
{
    return find_sound(sound_system::sound_2d_type_id(), name);
}

std::shared_ptr<sound_system::BaseSound2D> find_streamed_sound_2d(const std::string& name)
{
    return find_sound(sound_system::streamed_sound_2d_type_id(), name);
}

} // namespace kq::base_game
