/*
 * A cache of resources keyed by id, built over a stream manager. get_resource returns a cached
 * entry, or asks the subclass's on_create_resource and caches a non-null result. store_resource
 * caches and writes, and reload_resources re-reads cached entries in place. Every method holds the
 * resource lock for its whole body.
 */
#include "kq/resource_manager/BaseResourceContext.h"

#include "kq/resource_manager/ResourceLock.h"
#include "kq/resource_manager/StreamLength.h"

namespace kq::resource_manager {

BaseResourceContext::BaseResourceContext(std::shared_ptr<BaseResourceStreamManager> stream_manager)
    : m_stream_manager(std::move(stream_manager))
{
}

BaseResourceContext::~BaseResourceContext() = default;

std::shared_ptr<BaseResource> BaseResourceContext::get_resource(const ResourceID& id)
{
    ResourceLock lock;
    const auto found = m_cache.find(id);
    if (found != m_cache.end()) {
        return found->second;
    }
    // A null result is returned without being cached, so the next request tries to create the
    // resource again.
    std::shared_ptr<BaseResource> resource = on_create_resource(id);
    if (resource) {
        // Keyed by the requested id, which may differ from the resource's own.
        m_cache[id] = resource;
    }
    return resource;
}

bool BaseResourceContext::store_resource(const std::shared_ptr<BaseResource>& resource)
{
    ResourceLock lock;
    // The cache is updated before the stream opens, so a failed write still leaves the resource
    // cached.
    m_cache[resource->id()] = resource;
    const std::shared_ptr<std::ostream> stream = m_stream_manager->open_output(resource->id());
    if (!stream) {
        return false;
    }
    resource->save(*stream);
    // The size is the stream length right after saving.
    resource->set_size(stream_length(*stream));
    stream->flush();
    // Success means the stream is still good after the flush. A failed save or flush returns
    // false.
    return !stream->fail();
}

void BaseResourceContext::reload_resources()
{
    ResourceLock lock;
    for (auto& entry : m_cache) {
        const std::shared_ptr<std::istream> stream = m_stream_manager->open_input(entry.first);
        // An entry whose stream cannot be opened keeps its old content. The others are loaded into
        // the same object, so every existing holder sees the new data.
        if (!stream) {
            continue;
        }
        entry.second->set_size(stream_length(*stream));
        entry.second->load(*stream);
    }
}

void BaseResourceContext::unload_device(uint8_t device_index)
{
    ResourceLock lock;
    for (auto it = m_cache.begin(); it != m_cache.end();) {
        if (it->first.device_index() == device_index) {
            // erase returns the next iterator, which keeps the loop valid while it removes
            // entries.
            it = m_cache.erase(it);
        } else {
            ++it;
        }
    }
}

bool BaseResourceContext::is_cached(const ResourceID& id) const
{
    ResourceLock lock;
    return m_cache.count(id) != 0;
}

bool BaseResourceContext::uncache(const ResourceID& id)
{
    ResourceLock lock;
    return m_cache.erase(id) != 0;
}

std::wstring BaseResourceContext::path_of(const ResourceID& id) const
{
    ResourceLock lock;
    // Only the path part of the stream manager's URL is returned.
    return m_stream_manager->resource_url(id).path();
}

} // namespace kq::resource_manager
