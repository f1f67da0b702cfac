#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "kq/resource_manager/BaseResource.h"
#include "kq/resource_manager/BaseResourceStreamManager.h"
#include "kq/resource_manager/ResourceID.h"

namespace kq::resource_manager {

// The factory and cache of one family of resource types. Every operation
// runs under the resource lock (ResourceLock), including the creation of a
// resource, so the cache is shared safely by the loading and main threads.
class BaseResourceContext
{
public:
    explicit BaseResourceContext(std::shared_ptr<BaseResourceStreamManager> stream_manager);
    virtual ~BaseResourceContext();

    BaseResourceContext(const BaseResourceContext&) = delete;
    BaseResourceContext& operator=(const BaseResourceContext&) = delete;

    // Builds the resource from its stream (sized before it loads), or returns
    // an empty pointer when there is no stream.
    virtual std::shared_ptr<BaseResource> on_create_resource(const ResourceID& id) = 0;
    virtual std::shared_ptr<BaseResource> get_resource(const ResourceID& id);
    // Caches the resource under its own id and saves it; false when its
    // output stream could not be opened (the cache entry stays).
    virtual bool store_resource(const std::shared_ptr<BaseResource>& resource);
    virtual void reload_resources();
    virtual void unload_device(uint8_t device_index);
    virtual bool is_cached(const ResourceID& id) const;

    bool uncache(const ResourceID& id);
    // The path part (after "://") of the id's file Url: a disk path for a "file" folder.
    std::wstring path_of(const ResourceID& id) const;
    const std::shared_ptr<BaseResourceStreamManager>& stream_manager() const { return m_stream_manager; }

protected:
    std::map<ResourceID, std::shared_ptr<BaseResource>> m_cache;

private:
    std::shared_ptr<BaseResourceStreamManager> m_stream_manager;
};

} // namespace kq::resource_manager
