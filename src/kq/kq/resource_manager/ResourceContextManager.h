#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kq/resource_manager/BaseResource.h"
#include "kq/resource_manager/BaseResourceContext.h"
#include "kq/resource_manager/BaseResourceStreamManager.h"
#include "kq/resource_manager/ResourceContextMap.h"
#include "kq/resource_manager/ResourceID.h"
#include "kq/resource_manager/ResourceSegment.h"
#include "kq/resource_manager/SegmentSizeResource.h"

namespace kq::resource_manager {

// The resource hub: the context of every type, every request by id, and the
// named loading segments that record what was first loaded while they were
// active. Every operation holds the resource lock for its whole length.
//
// A finished segment is kept until it is unloaded, since its ids are what the
// unload drops; of the spent ones (unloaded, or holding no id) only the last
// spent_segments_kept stay, so loading level after level does not grow it.
class ResourceContextManager
{
public:
    static constexpr size_t spent_segments_kept = 16;

    explicit ResourceContextManager(std::shared_ptr<BaseResourceStreamManager> stream_manager);
    virtual ~ResourceContextManager();

    ResourceContextManager(const ResourceContextManager&) = delete;
    ResourceContextManager& operator=(const ResourceContextManager&) = delete;

    // The process-wide manager, set once by the application's initialisation.
    static std::shared_ptr<ResourceContextManager> current();
    static void set_current(std::shared_ptr<ResourceContextManager> manager);

    ResourceContextMap& contexts() { return m_contexts; }
    std::shared_ptr<BaseResourceContext> context_for(const ResourceID& id) const;

    // A resource first loaded here is added to every active segment, whose
    // progress callbacks run now, on this thread, under the resource lock.
    // With none active it is in no segment, so no unload drops it.
    std::shared_ptr<BaseResource> get_resource(const ResourceID& id);

    // The context's path_of, or empty for a type without a context.
    std::wstring path_of(const ResourceID& id) const;

    void begin_segment(const std::string& name, const ResourceSegment::ProgressCallback& progress_callback);
    // The total of the segment that ended; 0 with no active segment.
    uint32_t end_segment();
    // Drops from the caches every id of every kept finished segment of that name.
    void unload_segment(const std::string& name);
    void uncache(const ResourceID& id);

    const std::shared_ptr<BaseResourceStreamManager>& stream_manager() const { return m_stream_manager; }
    std::vector<ResourceSegment> active_segments() const;
    // Oldest first.
    std::vector<ResourceSegment> finished_segments() const;

private:
    void forget_spent_segments();

    std::shared_ptr<BaseResourceStreamManager> m_stream_manager;
    ResourceContextMap m_contexts;
    std::vector<ResourceSegment> m_active_segments;
    std::vector<ResourceSegment> m_finished_segments;
};

// The expected total of a segment ("rt_segment", device 0), or empty.
std::shared_ptr<SegmentSizeResource> get_segment_size(const std::string& name);

} // namespace kq::resource_manager
