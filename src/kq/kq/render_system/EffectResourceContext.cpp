/*
 * Builds effect resources for the cache. It opens the id's stream, then creates an effect that
 * carries the id and the stream's length, and only then parses it. This way the size is recorded
 * before load reads the stream.
 */
#include "kq/render_system/EffectResourceContext.h"

#include "kq/Exception.h"
#include "kq/render_system/Effect.h"
#include "kq/resource_manager/StreamLength.h"

namespace kq::render_system {

EffectResourceContext::EffectResourceContext(
    std::shared_ptr<resource_manager::BaseResourceStreamManager> stream_manager)
    : BaseResourceContext(std::move(stream_manager))
{
}

std::shared_ptr<resource_manager::BaseResource> EffectResourceContext::on_create_resource(
    const resource_manager::ResourceID& id)
{
    const std::shared_ptr<std::istream> stream = stream_manager()->open_input(id);
    // A missing stream throws instead of handing the cache an empty resource.
    if (!stream) {
        KQ_THROW_UNREACHABLE("Effect resource not found");
    }
    auto effect = std::make_shared<Effect>();
    effect->set_id(id);
    effect->set_size(resource_manager::stream_length(*stream));
    effect->load(*stream);
    return effect;
}

} // namespace kq::render_system
