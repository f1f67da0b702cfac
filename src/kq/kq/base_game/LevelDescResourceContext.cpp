/*
 * Loads level descriptions for the resource manager. on_create_resource opens the resource's
 * stream, records its id and length, then parses the XML into a new LevelDesc. get_level_desc asks
 * the current context manager for one by name, always under the rt_level_desc type with index 0.
 */
#include "kq/base_game/LevelDescResourceContext.h"

#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/GameResourceTypes.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/resource_manager/StreamLength.h"

namespace kq::base_game {

LevelDescResourceContext::LevelDescResourceContext(
    std::shared_ptr<resource_manager::BaseResourceStreamManager> stream_manager)
    : BaseResourceContext(std::move(stream_manager))
{
}

std::shared_ptr<resource_manager::BaseResource> LevelDescResourceContext::on_create_resource(
    const resource_manager::ResourceID& id)
{
    const std::shared_ptr<std::istream> stream = stream_manager()->open_input(id);
    // A stream that does not open gives no resource rather than an exception.
    if (!stream) {
        return nullptr;
    }
    auto resource = std::make_shared<LevelDesc>();
    resource->set_id(id);
    resource->set_size(resource_manager::stream_length(*stream));
    resource->load(*stream);
    return resource;
}

std::shared_ptr<LevelDesc> get_level_desc(const std::string& name)
{
    const std::shared_ptr<resource_manager::ResourceContextManager> manager =
        resource_manager::ResourceContextManager::current();
    // An empty name is a layer without one; it names no file.
    if (!manager || name.empty()) {
        return nullptr;
    }
    // The cast gives empty when the manager returns nothing or a resource of another class.
    return std::dynamic_pointer_cast<LevelDesc>(
        manager->get_resource(resource_manager::ResourceID(rt_level_desc_id(), name, 0)));
}

} // namespace kq::base_game
