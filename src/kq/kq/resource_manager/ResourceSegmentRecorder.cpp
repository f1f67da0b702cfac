/*
 * Ties a loading segment to the recorder's lifetime by starting it on the current context manager
 * when built and ending it when destroyed.
 */
#include "kq/resource_manager/ResourceSegmentRecorder.h"

#include "kq/resource_manager/ResourceContextManager.h"

namespace kq::resource_manager {

ResourceSegmentRecorder::ResourceSegmentRecorder(const std::string& name,
                                                 const ResourceSegment::ProgressCallback& progress_callback)
    : m_name(name)
{
    // The segment is active from here until the destructor runs.
    ResourceContextManager::current()->begin_segment(name, progress_callback);
}

ResourceSegmentRecorder::~ResourceSegmentRecorder()
{
    // Ends the segment on whichever manager is current when the recorder is destroyed.
    ResourceContextManager::current()->end_segment();
}

} // namespace kq::resource_manager
