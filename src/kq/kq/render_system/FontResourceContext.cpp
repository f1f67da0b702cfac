/*
 * Creates fonts and their character tables from an id's stream, picking the class by the id's
 * type. It also wraps the base cache lookup, so a request for a font gets a clone of the cached
 * master. A font's load resolves its table through the current manager, so tables come back
 * uncloned and shared.
 */
#include "kq/render_system/FontResourceContext.h"

#include "kq/Exception.h"
#include "kq/graphics/GraphicsDeviceContext.h"
#include "kq/render_system/Font.h"
#include "kq/render_system/FontImplementation.h"
#include "kq/render_system/RenderResourceTypes.h"
#include "kq/resource_manager/StreamLength.h"

namespace kq::render_system {

FontResourceContext::FontResourceContext(std::shared_ptr<resource_manager::BaseResourceStreamManager> stream_manager)
    : BaseResourceContext(std::move(stream_manager))
{
}

std::shared_ptr<resource_manager::BaseResource> FontResourceContext::on_create_resource(
    const resource_manager::ResourceID& id)
{
    const std::shared_ptr<std::istream> stream = stream_manager()->open_input(id);
    if (!stream) {
        KQ_THROW_UNREACHABLE("Font resource not found");
    }
    std::shared_ptr<resource_manager::BaseResource> resource;
    // A font's primitive needs a device, which is looked up from the id's device index.
    if (id.type() == rt_font()) {
        resource = std::make_shared<Font>(&graphics::GraphicsDeviceContext::device_of(id));
    } else if (id.type() == rt_font_implementation()) {
        resource = std::make_shared<FontImplementation>();
    } else {
        // Any other type returns empty, even though its stream was already opened.
        return nullptr;
    }
    resource->set_id(id);
    // The size is taken before load consumes the stream.
    resource->set_size(resource_manager::stream_length(*stream));
    resource->load(*stream);
    return resource;
}

std::shared_ptr<resource_manager::BaseResource> FontResourceContext::get_resource(
    const resource_manager::ResourceID& id)
{
    std::shared_ptr<resource_manager::BaseResource> resource = BaseResourceContext::get_resource(id);
    if (resource && resource->type_id() == Font::static_type_id()) {
        // Clones share the table but get their own material and primitive, so callers can change
        // them without touching the cached master.
        return std::static_pointer_cast<Font>(resource)->clone();
    }
    // Tables, other types and empty results pass through unchanged.
    return resource;
}

} // namespace kq::render_system
