/*
 * The resource context that builds a Material from the stream of an rt_material id, plus a lookup
 * helper that goes through the current resource context manager. Loading the material also fetches
 * each effect it names.
 */
#include "kq/render_system/MaterialResourceContext.h"

#include "kq/Exception.h"
#include "kq/render_system/Material.h"
#include "kq/render_system/RenderResourceTypes.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/resource_manager/StreamLength.h"

namespace kq::render_system {

MaterialResourceContext::MaterialResourceContext(
    std::shared_ptr<resource_manager::BaseResourceStreamManager> stream_manager)
    : BaseResourceContext(std::move(stream_manager))
{
}

std::shared_ptr<resource_manager::BaseResource> MaterialResourceContext::on_create_resource(
    const resource_manager::ResourceID& id)
{
    const std::shared_ptr<std::istream> stream = stream_manager()->open_input(id);
    if (!stream) {
        KQ_THROW_UNREACHABLE("Material resource not found");
    }
    auto material = std::make_shared<Material>();
    // The id is set before load because refuse_empty builds its message from id(). The size is
    // also recorded from the stream's length before reading.
    material->set_id(id);
    material->set_size(resource_manager::stream_length(*stream));
    material->load(*stream);
    return material;
}

std::shared_ptr<Material> get_material(const std::string& name, uint8_t device_index)
{
    const auto manager = resource_manager::ResourceContextManager::current();
    if (!manager) {
        return nullptr;
    }
    // A resource with this id that is not a Material also comes back empty.
    return std::dynamic_pointer_cast<Material>(
        manager->get_resource(resource_manager::ResourceID(rt_material(), name, device_index)));
}

} // namespace kq::render_system
