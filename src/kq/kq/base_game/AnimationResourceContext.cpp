/*
 * Builds Animation resources for the resource manager: the stream manager opens the data for an
 * id, and the animation takes that id, the stream's length as its size and its content through
 * Animation::load. get_layered_animation fetches one by name through the current context manager.
 */
#include "kq/base_game/AnimationResourceContext.h"

#include "kq/base_game/Animation.h"
#include "kq/base_game/GameResourceTypes.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/resource_manager/StreamLength.h"

namespace kq::base_game {

AnimationResourceContext::AnimationResourceContext(
    std::shared_ptr<resource_manager::BaseResourceStreamManager> stream_manager)
    : BaseResourceContext(std::move(stream_manager))
{
}

std::shared_ptr<resource_manager::BaseResource> AnimationResourceContext::on_create_resource(
    const resource_manager::ResourceID& id)
{
    const std::shared_ptr<std::istream> stream = stream_manager()->open_input(id);
    if (!stream) {
        // A missing stream gives no resource rather than an empty animation.
        return nullptr;
    }
    auto animation = std::make_shared<Animation>();
    animation->set_id(id);
    animation->set_size(resource_manager::stream_length(*stream));
    animation->load(*stream);
    return animation;
}

std::shared_ptr<Animation> get_layered_animation(const std::string& name)
{
    const std::shared_ptr<resource_manager::ResourceContextManager> manager =
        resource_manager::ResourceContextManager::current();
    if (!manager) {
        return nullptr;
    }
    // Empty when no manager is current or the resource found is not an Animation.
    return std::dynamic_pointer_cast<Animation>(
        manager->get_resource(resource_manager::ResourceID(rt_layered_animation_id(), name, 0)));
}

} // namespace kq::base_game
