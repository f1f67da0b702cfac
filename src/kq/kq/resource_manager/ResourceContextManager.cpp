/*
 * Keeps the process-wide manager pointer and sends each request to the context registered for the
 * id's type. get_resource records first loads in every active segment. end_segment moves the
 * newest active segment to the finished list, and unload_segment uncaches the ids of finished
 * segments by name; both then prune spent finished segments. Each public method holds ResourceLock
 * for its whole length, and nested calls such as uncache take it again.
 */
#include "kq/resource_manager/ResourceContextManager.h"

#include <algorithm>
#include <atomic>

#include "kq/resource_manager/ResourceLock.h"

namespace kq::resource_manager {

namespace {

std::shared_ptr<ResourceContextManager>& current_manager()
{
    // Made on first use; touched only through atomic_load and atomic_store, so current() and
    // set_current may run on different threads.
    static std::shared_ptr<ResourceContextManager> manager;
    return manager;
}

} // namespace

ResourceContextManager::ResourceContextManager(std::shared_ptr<BaseResourceStreamManager> stream_manager)
    : m_stream_manager(std::move(stream_manager))
{
}

ResourceContextManager::~ResourceContextManager() = default;

std::shared_ptr<ResourceContextManager> ResourceContextManager::current()
{
    return std::atomic_load(&current_manager());
}

void ResourceContextManager::set_current(std::shared_ptr<ResourceContextManager> manager)
{
    std::atomic_store(&current_manager(), std::move(manager));
}

std::shared_ptr<BaseResourceContext> ResourceContextManager::context_for(const ResourceID& id) const
{
    return m_contexts.find(id.type());
}

std::shared_ptr<BaseResource> ResourceContextManager::get_resource(const ResourceID& id)
{
    ResourceLock lock;
    const std::shared_ptr<BaseResourceContext> context = context_for(id);
    if (!context) {
        return nullptr;
    }
    // Checked before the load so that only a first load, not a cache hit, is counted in segments.
    const bool was_cached = context->is_cached(id);
    std::shared_ptr<BaseResource> resource = context->get_resource(id);
    if (was_cached || !resource) {
        return resource;
    }
    // By index: a callback may begin or end segments on this thread.
    for (size_t i = 0; i < m_active_segments.size(); ++i) {
        ResourceSegment& segment = m_active_segments[i];
        // Example: two active segments at totals 100 and 40 and a resource of size 25 become 125
        // and 65.
        segment.total += resource->size();
        segment.ids.push_back(id);
        if (segment.progress_callback) {
            // Copied because the callback may push onto m_active_segments, and a reallocation
            // would destroy the function behind the segment reference.
            const ResourceSegment::ProgressCallback callback = segment.progress_callback;
            callback(segment.total);
        }
    }
    return resource;
}

std::wstring ResourceContextManager::path_of(const ResourceID& id) const
{
    ResourceLock lock;
    const std::shared_ptr<BaseResourceContext> context = context_for(id);
    return context ? context->path_of(id) : std::wstring();
}

void ResourceContextManager::begin_segment(const std::string& name,
                                           const ResourceSegment::ProgressCallback& progress_callback)
{
    ResourceLock lock;
    ResourceSegment segment;
    segment.name = name;
    segment.progress_callback = progress_callback;
    m_active_segments.push_back(std::move(segment));
}

uint32_t ResourceContextManager::end_segment()
{
    ResourceLock lock;
    if (m_active_segments.empty()) {
        return 0;
    }
    // Segments nest: the one begun last ends first. Its total is read before the move empties it.
    const uint32_t total = m_active_segments.back().total;
    m_finished_segments.push_back(std::move(m_active_segments.back()));
    m_active_segments.pop_back();
    forget_spent_segments();
    return total;
}

void ResourceContextManager::unload_segment(const std::string& name)
{
    ResourceLock lock;
    bool found = false;
    // Every kept finished segment with that name is unloaded, not only the latest. An id also
    // recorded in another segment is uncached here and stays listed there.
    for (ResourceSegment& segment : m_finished_segments) {
        if (segment.name != name) {
            continue;
        }
        for (const ResourceID& id : segment.ids) {
            uncache(id);
        }
        segment.unloaded = true;
        found = true;
    }
    if (found) {
        forget_spent_segments();
    }
}

void ResourceContextManager::forget_spent_segments()
{
    // Spent segments have nothing left to drop: they are already unloaded or never recorded an id.
    const auto spent = [](const ResourceSegment& segment) { return segment.unloaded || segment.ids.empty(); };
    size_t surplus = size_t(std::count_if(m_finished_segments.begin(), m_finished_segments.end(), spent));
    // Example: with 20 spent segments and spent_segments_kept at 16, surplus becomes 4, and the
    // first four spent ones in list order go while every unspent one stays.
    if (surplus <= spent_segments_kept) {
        return;
    }
    surplus -= spent_segments_kept;
    // The oldest spent ones go, with the callbacks they hold.
    std::vector<ResourceSegment> kept;
    kept.reserve(m_finished_segments.size() - surplus);
    for (ResourceSegment& segment : m_finished_segments) {
        if (surplus > 0 && spent(segment)) {
            --surplus;
            continue;
        }
        kept.push_back(std::move(segment));
    }
    m_finished_segments.swap(kept);
}

void ResourceContextManager::uncache(const ResourceID& id)
{
    ResourceLock lock;
    if (const std::shared_ptr<BaseResourceContext> context = context_for(id)) {
        context->uncache(id);
    }
}

std::vector<ResourceSegment> ResourceContextManager::active_segments() const
{
    ResourceLock lock;
    return m_active_segments;
}

std::vector<ResourceSegment> ResourceContextManager::finished_segments() const
{
    ResourceLock lock;
    return m_finished_segments;
}

std::shared_ptr<SegmentSizeResource> get_segment_size(const std::string& name)
{
    const std::shared_ptr<ResourceContextManager> manager = ResourceContextManager::current();
    if (!manager) {
        return nullptr;
    }
    // Device 0, since segment sizes belong to no device. The cast gives empty when the rt_segment
    // context builds some other kind of resource.
    return std::dynamic_pointer_cast<SegmentSizeResource>(manager->get_resource(ResourceID("rt_segment", name, 0)));
}

} // namespace kq::resource_manager
